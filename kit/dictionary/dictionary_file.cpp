// Building the dictionary's bytes, loading them, and the loader's failures in the kit's words.
#include "dictionary/dictionary_file.h"

#include "text/file_names.h"

#include <algorithm>

namespace kit {

namespace {

using tarnavelo::Cell;
using tarnavelo::DictionarySection;
using tarnavelo::kCharacterSection;
using tarnavelo::kCountSection;
using tarnavelo::kDictionaryLines;
using tarnavelo::kFileLineEnd;
using tarnavelo::kSyllableSection;
using tarnavelo::kTrailerSection;

// Pads with blanks on the left: 3 in 6 columns becomes five blanks and the digit. A number wider
// than its columns is written whole, not cut, and would push what follows to the right. The
// comparison comes before the subtraction because the sizes are unsigned.
void append_right_aligned(std::string& out, std::int32_t value, int columns) {
  std::string digits = std::to_string(value);
  out.append(digits.size() < static_cast<std::size_t>(columns) ? columns - digits.size() : 0, ' ');
  out += digits;
}

// Writes each field of a section, `field(k)` giving field k, a line end after each line's last.
template <class Field>
void append_section(std::string& out, const DictionarySection& section, Field field) {
  for (int k = 0; k < section.fields(); ++k) {
    field(k);
    // Counting from 0, the last field of a line has the remainder fields_per_line - 1: with 20
    // fields a line, the line ends follow fields 19, 39 and so on.
    if (k % section.fields_per_line == section.fields_per_line - 1)
      out += kFileLineEnd;
  }
}

// What the program would print, said after the kit's account of the failure.
void report_failure(const tarnavelo::ReadFailure& failure, const std::string& path,
                    std::string_view bytes, Report& report) {
  using tarnavelo::ReadProblem;
  const std::string ends_with = "; tarnavelo would end abnormally with \"" + failure.message + "\"";
  // The program reads no further than a byte 1A.
  std::string_view data = bytes.substr(0, bytes.find(tarnavelo::kEndOfData));
  int complete_lines = static_cast<int>(std::count(data.begin(), data.end(), '\n'));
  bool unterminated = !data.empty() && data.back() != '\n';
  std::string cut_short;
  // The data is shorter than the file only where a 1A was found, and that byte stands on the line
  // after the complete ones.
  if (data.size() < bytes.size())
    cut_short = " (a byte 1A on line " + std::to_string(complete_lines + 1) +
                " ends the file for tarnavelo)";
  std::string needed = "tarnavelo needs " + std::to_string(kDictionaryLines) + " lines: ";
  // The lines of each section, the trailer last.
  const auto& sections = tarnavelo::kDictionarySections;
  // Leaves out the last section, which is named after the loop. The separator looks one section
  // ahead: a comma while another follows before the trailer, otherwise "and the".
  for (std::size_t i = 0; i + 1 < std::size(sections); ++i)
    needed += std::to_string(sections[i].lines) + " of " + std::string(sections[i].name) +
              (i + 2 < std::size(sections) ? ", " : " and the ");
  needed += kTrailerSection.name;
  const int line = failure.line;
  switch (failure.problem) {
    case ReadProblem::not_a_number:
      // The trailer is the file's last line, so the line number alone tells it from a count.
      report.error({path, line, failure.column},
                   std::string(line == kDictionaryLines ? "the trailer" : "a count") +
                       " holds a byte that is not a digit, blank, sign or comma" + ends_with);
      break;
    case ReadProblem::ends_after_unended_line:
      // The loader's line is the one it could not find; the line without an end is the one before,
      // and the error is placed there.
      report.error({path, line - 1}, "the file ends with this line, which has no line end, and " +
                                         needed + cut_short + ends_with);
      break;
    case ReadProblem::ends_early:
      // True when the failing line was begun but not finished, as with one complete line and then
      // a short second one. Otherwise the file stopped between lines, and the error names the last
      // complete line instead of a place.
      if (unterminated && line == complete_lines + 1) {
        report.error(
            {path, line},
            "the last line has no line end and is shorter than the columns tarnavelo reads "
            "there" +
                cut_short + ends_with);
      } else {
        // Also the case for a file that starts with 1A, where the note on that byte explains why
        // it counts as empty.
        std::string where = data.empty()
                                ? "the file is empty"
                                : "the file ends after line " + std::to_string(complete_lines);
        report.error({path}, where + "; " + needed + cut_short + ends_with);
      }
      break;
    case ReadProblem::unreadable:
      report.error({path, line}, "tarnavelo cannot read this line" + ends_with);
      break;
  }
}

} // namespace

// The characters of all groups are strung together in the order of the groups, and the counts tell
// which belong to which syllable, so all sections must keep that order. For ho3 好, zero0 with none
// and hau3 好我, the cells are 好好我, the counts 1, 0 and 2, and the trailer 3. A character under two
// syllables is written twice.
std::string dictionary_bytes(const DictionarySource& source) {
  const int groups = static_cast<int>(source.groups.size());
  std::string out;
  std::vector<Cell> cells;
  for (const SourceGroup& group : source.groups)
    cells.insert(cells.end(), group.cells.begin(), group.cells.end());
  append_section(out, kCharacterSection, [&](int k) {
    out += k < static_cast<int>(cells.size()) ? cells[k].view() : "  ";
  });
  append_section(out, kSyllableSection, [&](int s) {
    std::string_view syllable = s < groups ? std::string_view(source.groups[s].syllable) : "";
    out += syllable;
    // The syllable must fit its field, since this subtraction is unsigned.
    out.append(kSyllableSection.field_width - syllable.size(), ' ');
  });
  append_section(out, kCountSection, [&](int s) {
    std::size_t size = s < groups ? source.groups[s].cells.size() : 0;
    append_right_aligned(out, static_cast<std::int32_t>(size), kCountSection.field_width);
  });
  append_section(out, kTrailerSection, [&](int) {
    append_right_aligned(out, trailer_value(source), kTrailerSection.field_width);
  });
  return out;
}

bool names_program_dictionary(std::string_view path) { return has_ending(path, ".dat"); }

std::optional<DictionaryFile> load_dictionary_file(std::string bytes, const std::string& path,
                                                   Report& report) {
  // The bytes are moved into the result only after success, because a failure still needs them to
  // describe where the file ends.
  auto loaded = tarnavelo::load_dictionary(bytes, path);
  if (!loaded) {
    report_failure(loaded.failure(), path, bytes, report);
    return std::nullopt;
  }
  return DictionaryFile{std::move(bytes), std::move(*loaded)};
}

// The section turns k into a line and column, the same section layout by which the bytes are
// written.
Place place_in(std::string_view file, const DictionarySection& section, int k) {
  tarnavelo::FilePlace place = section.place_of(k);
  return {file, place.line, place.column};
}

} // namespace kit
