// tarnavelo-kit check: whether the program reads a dictionary as it is plainly meant. The file
// goes through the program's own loader; what the loader stops at is an error, and what it
// reads differently from what the file seems to say is a warning at the first place it shows.
#include "characters.h"
#include "commands.h"
#include "dictionary_file.h"
#include "dictionary_source.h"
#include "files.h"
#include "program_reads.h"
#include "utf8.h"

#include <vector>

namespace kit {

namespace {

using tarnavelo::Cell;
using tarnavelo::Dictionary;
using tarnavelo::kCharacterCount;
using tarnavelo::kCharacterRows;
using tarnavelo::kCountColumns;
using tarnavelo::kDictionaryLines;
using tarnavelo::kFieldsPerRow;
using tarnavelo::kSyllableCount;
using tarnavelo::kSyllableRows;
using tarnavelo::kSyllableWidth;
using tarnavelo::kTrailerColumns;
using tarnavelo::Syllable;

// The first place where a kind of fault shows, and how many places show it.
class Finding {
public:
  // The count is tested before it is raised, so only the first call keeps its place. First means
  // first added, which is why the scans below go through each table in order.
  void add(const Place& place) {
    if (count_++ == 0)
      first_ = place;
  }
  // Warns at the first place, with the number of the others.
  void warn(Report& report, const std::string& text, std::string_view others) const {
    if (count_ == 0)
      return;
    // The first place is named by itself, so five places give "and 4" others, and a single place
    // gives no addition at all.
    std::string more;
    if (count_ > 1)
      more = " (and " + counted(count_ - 1, std::string(others)) + " after it)";
    report.warning(first_, text + more);
  }
  bool found() const { return count_ > 0; }

private:
  Place first_;
  int count_ = 0;
};

// Plain ASCII is valid UTF-8 too and proves nothing, so the answer is yes only when every sequence
// is valid and at least one lies beyond ASCII. One invalid sequence settles it as no.
bool looks_like_utf8(std::string_view bytes) {
  bool beyond_ascii = false;
  for (std::size_t at = 0; at < bytes.size();) {
    utf8::Decoded decoded = utf8::decode(bytes, at);
    if (!decoded.valid)
      return false;
    beyond_ascii = beyond_ascii || decoded.code_point >= 0x80;
    at += decoded.length;
  }
  return beyond_ascii;
}

// The columns the loader reads of each line.
std::size_t columns_read(int line_index) {
  // The index counts from 0 and the sections follow one another: characters, syllables, then as
  // many lines of counts as of syllables, then the trailer. Each test relies on the ones before it
  // having ruled out the earlier sections.
  if (line_index < kCharacterRows)
    return 2 * kFieldsPerRow;
  if (line_index < kCharacterRows + kSyllableRows)
    return kSyllableWidth * kFieldsPerRow;
  if (line_index < kCharacterRows + 2 * kSyllableRows)
    return static_cast<std::size_t>(kCountColumns) * kFieldsPerRow;
  return static_cast<std::size_t>(kTrailerColumns);
}

// Only spaces are blank here, so a tab is not; an empty field is blank, as there is nothing to
// find in it.
bool blank(std::string_view bytes) {
  return bytes.find_first_not_of(' ') == std::string_view::npos;
}

// The warnings of a loaded dictionary; the number of syllables and characters it holds.
struct Contents {
  // Counts the fields that are not blank, whether or not they can be written as syllables.
  int syllables = 0;
  int characters = 0;
};

Contents warn_of_misreadings(const std::string& path, const LoadedDictionary& loaded,
                             Report& report) {
  const std::string_view bytes = loaded.bytes;
  // Each table is rows of fields, walked here as one run from its first element, so that a single
  // index goes on from the end of one row to the start of the next.
  const Cell* cells = &loaded.tables->gdc[0][0];
  const Syllable* syllables = &loaded.tables->gdh[0][0];
  const std::int32_t* counts = &loaded.tables->count[0][0];

  Finding not_big5, odd_syllable, negative, unnamed, blank_cell, uncounted, ignored_bytes,
      after_trailer;
  // 64 bits wide, since the counts are 32-bit values straight from the file and their sum can pass
  // what 32 bits hold.
  std::int64_t total = 0;
  Contents contents;
  for (int s = 0; s < kSyllableCount; ++s) {
    std::string_view field = syllables[s].view();
    if (!blank(field)) {
      ++contents.syllables;
      if (!writable_syllable(field))
        odd_syllable.add(place_of_syllable(path, s));
    }
    // A negative count is reported but kept out of the total, so it does not shift the boundary
    // that the characters are held against below.
    if (counts[s] < 0)
      negative.add(place_of_count(path, s));
    // A zero count passes without a word, with or without a syllable in its field; only a count
    // that hands out characters needs a name.
    if (counts[s] > 0) {
      total += counts[s];
      if (blank(field))
        unnamed.add(place_of_count(path, s));
    }
  }
  // Needs the finished total, so it cannot be merged with the loop above. The counts claim
  // positions 0 up to the total: with a total of 3, a blank at position 1 is a blank cell, and a
  // character at position 3 is uncounted. A cell can be both uncounted and not Big5.
  for (int k = 0; k < kCharacterCount; ++k) {
    const Cell cell = cells[k];
    if (!cell.blank()) {
      ++contents.characters;
      if (character_of(cell) == 0)
        not_big5.add(place_of_cell(path, k));
      if (k >= total)
        uncounted.add(place_of_cell(path, k));
    } else if (k < total) {
      blank_cell.add(place_of_cell(path, k));
    }
  }
  std::vector<std::string_view> lines = split_lines(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    int index = static_cast<int>(i);
    if (index < kDictionaryLines) {
      std::size_t read = columns_read(index);
      // The length is tested first, since substr throws when it starts past the end. Trailing
      // blanks do no harm and are let pass. Columns count from 1, so if 100 were read, the place
      // would be column 101.
      if (lines[i].size() > read && !blank(lines[i].substr(read)))
        ignored_bytes.add({path, index + 1, static_cast<int>(read) + 1});
    } else if (!blank(lines[i])) {
      after_trailer.add({path, index + 1});
    }
  }

  if (not_big5.found()) {
    // The whole file is decoded only once some cell has failed as Big5; the hint explains that
    // failure and is no warning of its own.
    std::string hint = looks_like_utf8(bytes) ? "; the file looks saved as UTF-8, which "
                                                "tarnavelo reads as Big5 and matches nowhere"
                                              : "";
    not_big5.warn(report, "this cell is not a Big5 character" + hint, "other cell");
  }
  odd_syllable.warn(report,
                    "this syllable field is not printable ASCII without blanks; is the "
                    "character section longer than its " +
                        std::to_string(kCharacterRows) + " lines?",
                    "other field");
  negative.warn(report, "a negative count gives its syllable no characters", "other count");
  unnamed.warn(report, "this count gives characters to a blank syllable field", "other count");
  // The fault belongs to the sum and not to one count, so it is placed at the first line of the
  // counts, just past the character and syllable lines. With such a total every position counts as
  // claimed, so no character can be uncounted.
  if (total > kCharacterCount)
    report.warning({path, kCharacterRows + kSyllableRows + 1},
                   "the counts add up to " + std::to_string(total) + ", more than the " +
                       std::to_string(kCharacterCount) + " positions of the characters");
  blank_cell.warn(report,
                  "a blank cell among the " + std::to_string(total) +
                      " characters the counts give; the counts and the characters part here",
                  "blank cell");
  uncounted.warn(report,
                 "a character past the " + std::to_string(total) +
                     " the counts give; tarnavelo shows it with an empty reading",
                 "other character");
  ignored_bytes.warn(report, "tarnavelo never reads the bytes from here to the line's end",
                     "other line");
  after_trailer.warn(report, "a line after the trailer, which tarnavelo never reads", "other line");
  return contents;
}

int check(const Arguments& arguments) {
  Report report;
  // check_dictionary runs before answer is entered, so answer sees the warnings it added to the
  // report. A dictionary that did not load has no text, and answer makes that status 1.
  return answer(check_dictionary(arguments.operands[0], report), report);
}

} // namespace

std::optional<std::string> check_dictionary(const std::string& path, Report& report) {
  std::optional<LoadedDictionary> loaded = load_dictionary_file(path, report);
  if (!loaded)
    return std::nullopt;
  // Has to come before the summary, which reads the number of warnings from the report. Each kind
  // of fault warns once however many places show it, so 40 cells that are not Big5 add one
  // warning.
  Contents contents = warn_of_misreadings(path, *loaded, report);
  std::string summary = path + ": " + counted(contents.syllables, "syllable") + ", " +
                        counted(contents.characters, "character") + "; ";
  summary += report.warnings() == 0
                 ? "tarnavelo reads it as intended\n"
                 : counted(report.warnings(), "warning") + ": tarnavelo reads it otherwise than "
                                                           "it seems meant\n";
  return summary;
}

// The single operand is enforced by run_command before it calls check, which therefore takes
// operands[0] without a test.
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
