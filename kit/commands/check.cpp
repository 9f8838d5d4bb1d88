// tarnavelo-kit check: whether the program reads a dictionary as it is plainly meant. The file
// goes through the program's own loader; what the loader stops at is an error, and what it
// reads differently from what the file seems to say is a warning at the first place it shows.
#include "commands/commands.h"
#include "dictionary/dictionary_file.h"
#include "source/dictionary_source.h"
#include "system/files.h"
#include "text/characters.h"
#include "text/cp950.h"
#include "text/program_lines.h"
#include "text/utf8.h"

#include <map>
#include <vector>

namespace kit {

namespace {

using tarnavelo::Cell;
using tarnavelo::DictionarySection;
using tarnavelo::kCharacterSection;
using tarnavelo::kCountSection;
using tarnavelo::kSyllableSection;
using tarnavelo::LoadedDictionary;

// The first place where a kind of fault shows, and how many places show it.
class Finding {
public:
  // Only the first call's place is kept, so callers must scan in file order for the warning to
  // land on the earliest one. Later calls just raise the count.
  void add(const Place& place) {
    // The post-increment tests the count before this call: 0 on the first call, which stores the
    // place, and 1 or more afterwards.
    if (count_++ == 0)
      first_ = place;
  }
  // Warns at the first place, with the number of the others.
  void warn(Report& report, const std::string& text, std::string_view others) const {
    // Lets callers run warn after every scan without asking found() first; a kind that never
    // showed says nothing.
    if (count_ == 0)
      return;
    // The tail counts the places other than the first: three places give "(and 2 ... after it)",
    // and a single place leaves the tail empty.
    std::string more;
    if (count_ > 1)
      more = " (and " + counted(count_ - 1, std::string(others)) + " after it)";
    report.warning(first_, text + more);
  }
  // Asked before add() by callers that build a costly message once, for the first place only.
  bool found() const { return count_ > 0; }

private:
  // Holds a real place only once count_ is above 0.
  Place first_;
  int count_ = 0;
};

// An empty view is blank too, since the search then finds nothing. Only the space character counts
// as blank: a tab or a control byte makes a field non-blank.
bool blank(std::string_view bytes) {
  return bytes.find_first_not_of(' ') == std::string_view::npos;
}

// A section a line or more too long or too short shifts every line after it. The width of the
// lines shows where a section really ends: the first line as wide as the next section's lines.
// Said once, at the first section that does not end where the loader ends it.
void warn_of_shifted_section(const std::string& path, const std::vector<std::string_view>& lines,
                             Report& report) {
  const auto& sections = tarnavelo::kDictionarySections;
  // The trailer ends no section.
  for (std::size_t i = 0; i + 2 < std::size(sections); ++i) {
    // The next section, sections[i + 1], serves as the yardstick, so the table has to list the
    // sections in file order.
    const DictionarySection& section = sections[i];
    // end_line() is the line number just past the section, counted from 1. Less one, it is the
    // index in lines where the next section should begin.
    const int expected_end = section.end_line() - 1; // lines from 0
    // The width is the only mark that tells two sections apart here, so the method works only
    // between neighbours whose lines differ in width.
    const std::size_t next_width = static_cast<std::size_t>(sections[i + 1].line_width());
    // The scan starts at the section's own first line and runs past its expected end if need be,
    // so it finds a next section that starts too early as well as one that starts too late.
    int end = section.first_line - 1;
    while (end < static_cast<int>(lines.size()) && lines[end].size() != next_width)
      ++end;
    // When no line has the next section's width there is nothing to measure a shift by, so the
    // section is passed over without a word.
    if (end == static_cast<int>(lines.size()) || end == expected_end)
      continue;
    // With expected_end 10, a next section found at index 12 gives a shift of 2 (two lines too
    // many), and one found at index 9 gives -1 (a line missing).
    const int shift = end - expected_end;
    const std::string by = counted(shift > 0 ? shift : -shift, "line");
    const std::string section_lines = std::to_string(section.lines) + " lines of " +
                                      std::string(section.name) + " tarnavelo reads";
    // Too long, the surplus begins where the loader already expects the next section, at
    // expected_end. Too short, the place is where the next section really starts, at end. Both are
    // indexes from 0, hence the + 1 for the line number.
    if (shift > 0)
      report.warning({path, expected_end + 1},
                     "the " + std::string(section.name) + " go on here: the section is " + by +
                         " longer than the " + section_lines + ", so every count is read " + by +
                         " early: nearly every reading is wrong");
    else
      report.warning({path, end + 1}, "the " + std::string(sections[i + 1].name) +
                                          " start here: the section before is " + by +
                                          " shorter than the " + section_lines +
                                          ", so every count is read " + by +
                                          " late: nearly every reading is wrong");
    // One shift displaces all the sections below it, so going on would report the same cause
    // again.
    return;
  }
}

// The warnings of a loaded dictionary; the number of syllables and characters it holds.
struct Contents {
  // Counts non-blank syllable fields, whether or not they are printable or have characters.
  int syllables = 0;
  int readings = 0;                    // non-blank cells: a character under a syllable
  // Sums positive counts only. It has 64 bits because each count may be as large as 32 bits allow,
  // and a few such counts would overflow an int.
  std::int64_t counted_characters = 0; // what the counts add up to
};

// Reads field s of the syllables together with field s of the counts, as the two sections are
// parallel. The readings of the result are still 0; warn_of_cells fills them in later.
Contents warn_of_syllables_and_counts(const std::string& path, const LoadedDictionary& loaded,
                                      Report& report) {
  // One finding for each kind, so a file with hundreds of bad fields still gives one warning of
  // each kind.
  Finding odd_syllable, negative, unnamed;
  Contents contents;
  for (int s = 0; s < kSyllableSection.fields(); ++s) {
    std::string_view field = loaded.syllable(s);
    // The sign decides what follows: a negative count is reported and left out of the total, zero
    // is skipped even under a blank field (an unused position), and a positive one is added.
    const std::int32_t count = loaded.count(s);
    if (!blank(field)) {
      ++contents.syllables;
      if (!printable_syllable(field))
        odd_syllable.add(place_in(path, kSyllableSection, s));
    }
    if (count < 0)
      negative.add(place_in(path, kCountSection, s));
    if (count > 0) {
      contents.counted_characters += count;
      if (blank(field))
        unnamed.add(place_in(path, kCountSection, s));
    }
  }
  // The warnings come after the whole loop because each states how many other places there are.
  // They are therefore grouped by kind, not sorted by line.
  odd_syllable.warn(report,
                    "this syllable field is not printable ASCII without blanks; is the "
                    "character section longer than its " +
                        std::to_string(kCharacterSection.lines) + " lines?",
                    "other field");
  negative.warn(report, "a negative count gives its syllable no characters", "other count");
  unnamed.warn(report, "this count gives characters to a blank syllable field", "other count");
  // A total equal to the number of positions is still in order; only more than that cannot be met
  // by the characters.
  if (contents.counted_characters > kCharacterSection.fields())
    report.warning({path, kCountSection.first_line},
                   "the counts add up to " + std::to_string(contents.counted_characters) +
                       ", more than the " + std::to_string(kCharacterSection.fields()) +
                       " positions of the characters");
  return contents;
}

// A character listed twice under one syllable: the page shows that reading twice.
void warn_of_duplicates(const std::string& path, const LoadedDictionary& loaded, Report& report) {
  // The finding counts each repeat, not each repeated character: one that stands three times adds
  // two places.
  Finding duplicate;
  std::string first_text;
  for (const tarnavelo::SyllableGroup& group : loaded.groups()) {
    // Made anew for each group, so the same character under two different syllable positions is no
    // duplicate here, even if both positions have the same text.
    std::map<std::uint16_t, int> under_syllable; // a cell's first position
    for (int k = group.first; k < group.first + group.size; ++k) {
      const Cell cell = loaded.character(k);
      // A blank cell among the counted ones has a warning of its own.
      if (cell.blank())
        continue;
      // try_emplace leaves an existing entry alone, so the map keeps the first position. With one
      // character at positions 5, 9 and 12, the warning stands at 9, names 5 as the earlier place
      // and counts 12 as one other.
      auto [first, added] = under_syllable.try_emplace(cell.code(), k);
      if (added)
        continue;
      // Must come before add() below, which makes found() true; the other way round the text would
      // stay empty.
      if (!duplicate.found()) {
        Place earlier = place_in(path, kCharacterSection, first->second);
        first_text = cell_in_source(cell) + " stands twice under the syllable '" +
                     std::string(trimmed_syllable(group.field)) + "' (also at line " +
                     std::to_string(earlier.line) + ", column " + std::to_string(earlier.column) +
                     "), and the page shows that reading twice";
      }
      duplicate.add(place_in(path, kCharacterSection, k));
    }
  }
  duplicate.warn(report, first_text, "other character");
}

// Needs the total from warn_of_syllables_and_counts, so it runs after it, and it adds the readings
// to the same contents. The raw bytes serve only for the UTF-8 hint.
void warn_of_cells(const std::string& path, const LoadedDictionary& loaded, std::string_view bytes,
                   Contents& contents, Report& report) {
  // Positions below total belong to some syllable, those from total on to none. With a total of
  // 100, position 99 is the last counted one. If the total passes the section's end, no cell is
  // uncounted.
  const std::int64_t total = contents.counted_characters;
  Finding not_big5, second_code, blank_cell, uncounted;
  std::string second_code_text;
  for (int k = 0; k < kCharacterSection.fields(); ++k) {
    const Cell cell = loaded.character(k);
    const Place place = place_in(path, kCharacterSection, k);
    // A blank cell is a fault only among the counted positions; past them it is ordinary filling.
    if (cell.blank()) {
      if (k < total)
        blank_cell.add(place);
      continue;
    }
    // Counts each non-blank cell, including those warned of below as no Big5 character or as past
    // the counts.
    ++contents.readings;
    char32_t character = character_of(cell);
    // Zero stands for a cell that decodes to nothing. Any other is encoded again: if the code that
    // comes back differs from the cell's, the character has two codes and the cell holds the one
    // that encoded text does not use.
    if (character == 0) {
      not_big5.add(place);
    } else if (std::uint16_t usual = cp950::encode(character); usual != cell.code()) {
      if (!second_code.found())
        second_code_text = "this cell is " + hex_bytes(cell.view()) + ", a second code of " +
                           utf8::described(character) + ", which texts write as " +
                           hex_bytes(cell_of(usual).view()) + "; no text matches it";
      second_code.add(place);
    }
    // Stands apart from the tests above, so a cell past the counts that is also not Big5 shows in
    // both findings.
    if (k >= total)
      uncounted.add(place);
  }
  // The look through the whole file for UTF-8 is made only when a bad cell gives a reason for the
  // hint.
  if (not_big5.found()) {
    std::string hint = utf8::is_text_beyond_ascii(bytes)
                           ? "; the file looks saved as UTF-8, which "
                             "tarnavelo reads as Big5 and matches nowhere"
                           : "";
    not_big5.warn(report, "this cell is not a Big5 character" + hint, "other cell");
  }
  second_code.warn(report, second_code_text, "other cell");
  blank_cell.warn(report,
                  "a blank cell among the " + std::to_string(total) +
                      " characters the counts give; the counts and the characters part here",
                  "blank cell");
  uncounted.warn(report,
                 "a character past the " + std::to_string(total) +
                     " the counts give; tarnavelo shows it with an empty reading",
                 "other character");
}

// Bytes past the columns the loader reads, and lines past the trailer.
void warn_of_unread_bytes(const std::string& path, const std::vector<std::string_view>& lines,
                          Report& report) {
  Finding ignored_bytes, after_trailer;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Sections and places number their lines from 1, the vector from 0.
    const int line = static_cast<int>(i) + 1;
    // A null section means that no section holds the line, which sends it to the trailer test
    // below.
    if (const DictionarySection* section = tarnavelo::section_of_line(line)) {
      const std::size_t read = static_cast<std::size_t>(section->line_width());
      // The size is tested first because substr throws when its start lies past the end, as it
      // would on a short line. Trailing blanks are let pass. With a width of 60, the place named
      // is column 61.
      if (lines[i].size() > read && !blank(lines[i].substr(read)))
        ignored_bytes.add({path, line, static_cast<int>(read) + 1});
    } else if (!blank(lines[i])) {
      after_trailer.add({path, line});
    }
  }
  ignored_bytes.warn(report, "tarnavelo never reads the bytes from here to the line's end",
                     "other line");
  after_trailer.warn(report, "a line after the trailer, which tarnavelo never reads", "other line");
}

Contents warn_of_misreadings(const std::string& path, const DictionaryFile& file, Report& report) {
  // The lines are views, valid as long as file.bytes is neither changed nor freed.
  std::vector<std::string_view> lines = split_lines(file.bytes);
  warn_of_shifted_section(path, lines, report);
  // Has to precede warn_of_cells, which compares positions with the total of the counts computed
  // here.
  Contents contents = warn_of_syllables_and_counts(path, file.loaded, report);
  warn_of_duplicates(path, file.loaded, report);
  warn_of_cells(path, file.loaded, file.bytes, contents, report);
  warn_of_unread_bytes(path, lines, report);
  return contents;
}

// The report is passed to answer by reference, so the warnings that check_dictionary adds are
// there when the result is judged, whatever the order in which the arguments are evaluated.
int check(const Arguments& arguments) {
  Report report(standard_error());
  return answer(check_dictionary(arguments.operands[0], report), report, Answer::findings);
}

} // namespace

std::optional<std::string> check_dictionary(const std::string& path, Report& report) {
  std::optional<std::string> bytes = read_file(path, report);
  if (!bytes)
    return std::nullopt;
  // The bytes are moved into the loader, so the local string must not be read from here on; the
  // checks use the copy in the loaded file.
  std::optional<DictionaryFile> loaded = load_dictionary_file(std::move(*bytes), path, report);
  if (!loaded)
    return std::nullopt;
  Contents contents = warn_of_misreadings(path, *loaded, report);
  std::string summary = path + ": " + counted(contents.syllables, "syllable") + ", " +
                        counted(contents.readings, "reading") + "; ";
  // Reads the number of warnings in the whole report, so this must stay after warn_of_misreadings.
  // Warnings already in a report the caller hands over count as well.
  summary += report.warnings() == 0
                 ? "tarnavelo reads it as intended\n"
                 : counted(report.warnings(), "warning") + ": tarnavelo reads it otherwise than "
                                                           "it seems meant\n";
  return summary;
}

// The extern declaration in commands.h gives this const external linkage, without which
// kit_main.cpp could not link to it. check reads operands[0], so operands must not fall below 1.
const Command kCheckCommand = {
    .name = "check",
    .synopsis = "FILE",
    .summary = "Says whether tarnavelo reads the dictionary FILE (t-grid1.dat) as intended.",
    .help = "FILE is read by tarnavelo's own loader. Whatever would end tarnavelo's run is an\n"
            "error naming the line, with what tarnavelo would print. Whatever tarnavelo reads\n"
            "otherwise than the file seems meant is a warning at the first place it shows:\n"
            "cells that are not Big5 (a file saved as UTF-8), syllables that are not printable\n"
            "ASCII (a shifted section), counts that do not match the characters present,\n"
            "bytes past the columns read, lines after the trailer.\n"
            "\n"
            "Status: 0 when tarnavelo reads it as intended, 1 after an error or a warning.\n",
    .options = {},
    .operands = 1,
    .required = {},
    .run = check,
};

} // namespace kit
