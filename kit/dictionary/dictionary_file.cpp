// Building the dictionary's bytes, and the loader's failures in the kit's words.
#include "dictionary/dictionary_file.h"

#include "system/files.h"

#include <algorithm>

namespace kit {

namespace {

using tarnavelo::Cell;
using tarnavelo::kCharacterCount;
using tarnavelo::kCharacterRows;
using tarnavelo::kCountColumns;
using tarnavelo::kDictionaryLines;
using tarnavelo::kFieldsPerRow;
using tarnavelo::kSyllableCount;
using tarnavelo::kSyllableRows;
using tarnavelo::kSyllableWidth;
using tarnavelo::kTrailerColumns;
constexpr int kFirstSyllableLine = kCharacterRows + 1;
constexpr int kFirstCountLine = kCharacterRows + kSyllableRows + 1;

void append_right_aligned(std::string& out, std::int32_t value, int columns) {
  std::string digits = std::to_string(value);
  out.append(digits.size() < static_cast<std::size_t>(columns) ? columns - digits.size() : 0, ' ');
  out += digits;
}

void end_row(std::string& out, int field) {
  if (field % kFieldsPerRow == kFieldsPerRow - 1)
    out += kFileLineEnd;
}

} // namespace

std::string dictionary_bytes(const DictionarySource& source) {
  std::string out;
  int k = 0;
  for (const SourceGroup& group : source.groups) {
    for (Cell cell : group.cells) {
      out += cell.view();
      end_row(out, k++);
    }
  }
  for (; k < kCharacterCount; ++k) {
    out += "  ";
    end_row(out, k);
  }
  for (int s = 0; s < kSyllableCount; ++s) {
    std::string_view syllable = s < static_cast<int>(source.groups.size())
                                    ? std::string_view(source.groups[s].syllable)
                                    : std::string_view();
    out += syllable;
    out.append(kSyllableWidth - syllable.size(), ' ');
    end_row(out, s);
  }
  for (int s = 0; s < kSyllableCount; ++s) {
    std::size_t size =
        s < static_cast<int>(source.groups.size()) ? source.groups[s].cells.size() : 0;
    append_right_aligned(out, static_cast<std::int32_t>(size), kCountColumns);
    end_row(out, s);
  }
  append_right_aligned(out, trailer_value(source), kTrailerColumns);
  out += kFileLineEnd;
  return out;
}

void report_load_failure(const tarnavelo::ReadFailure& failure, const std::string& path,
                         std::string_view bytes, Report& report) {
  using records::Context;
  using records::ErrorCode;
  const std::string ends_with = "; tarnavelo would end abnormally with \"" + failure.message + "\"";
  // The program reads no further than a byte 1A.
  std::string_view data = bytes.substr(0, bytes.find('\x1A'));
  int complete_lines = static_cast<int>(std::count(data.begin(), data.end(), '\n'));
  bool unterminated = !data.empty() && data.back() != '\n';
  std::string cut_short;
  if (data.size() < bytes.size())
    cut_short = " (a byte 1A on line " + std::to_string(complete_lines + 1) +
                " ends the file for tarnavelo)";
  const std::string needed = "tarnavelo needs " + std::to_string(kDictionaryLines) +
                             " lines: " + std::to_string(kCharacterRows) + " of characters, " +
                             std::to_string(kSyllableRows) + " of syllables, " +
                             std::to_string(kSyllableRows) + " of counts and the trailer";
  const ErrorCode* code = std::get_if<ErrorCode>(&failure.failure.cause);
  const Context context = failure.failure.context;
  int line = failure.lines_read + 1;
  if (code != nullptr && *code == ErrorCode::read_unexpected_character) {
    report.error({path, line}, std::string(line == kDictionaryLines ? "the trailer" : "a count") +
                                   " holds a byte that is not a digit, blank, sign or comma" +
                                   ends_with);
  } else if (code != nullptr && *code == ErrorCode::end_of_file && context == Context::read_start) {
    report.error({path, failure.lines_read},
                 "the file ends with this line, which has no line end, and " + needed + cut_short +
                     ends_with);
  } else if (code != nullptr && *code == ErrorCode::end_of_file && unterminated &&
             line == complete_lines + 1) {
    report.error({path, line},
                 "the last line has no line end and is shorter than the columns tarnavelo reads "
                 "there" +
                     cut_short + ends_with);
  } else if (code != nullptr && *code == ErrorCode::end_of_file) {
    std::string where = data.empty() ? "the file is empty"
                                     : "the file ends after line " + std::to_string(complete_lines);
    report.error({path}, where + "; " + needed + cut_short + ends_with);
  } else {
    report.error({path, line}, "tarnavelo cannot read this line" + ends_with);
  }
}

Place place_of_cell(std::string_view file, int k) {
  return {file, 1 + k / kFieldsPerRow, 1 + k % kFieldsPerRow * 2};
}

Place place_of_syllable(std::string_view file, int s) {
  return {file, kFirstSyllableLine + s / kFieldsPerRow, 1 + s % kFieldsPerRow * kSyllableWidth};
}

Place place_of_count(std::string_view file, int s) {
  return {file, kFirstCountLine + s / kFieldsPerRow, 1 + s % kFieldsPerRow * kCountColumns};
}

} // namespace kit
