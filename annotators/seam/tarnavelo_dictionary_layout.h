// The layout of t-grid1.dat: its four sections in file order, each a run of lines of fixed-width
// fields, and where each field of a section stands. The loader reads the file by it, and the kit
// writes, checks and dumps the file by it.
#pragma once

#include "tarnavelo_formats.h"

#include <string_view>

namespace tarnavelo {

// A place in the file: a line and a column, each from 1.
struct FilePlace {
  int line;
  int column;
};

struct DictionarySection {
  std::string_view name; // as messages name it
  int first_line;        // from 1
  int lines;
  int fields_per_line;
  int field_width; // columns

  constexpr int end_line() const { return first_line + lines; } // the line after it
  constexpr int fields() const { return lines * fields_per_line; }
  constexpr int line_width() const { return fields_per_line * field_width; }
  constexpr bool holds_line(int line) const { return line >= first_line && line < end_line(); }
  // Field k of the section, from 0, in reading order.
  constexpr FilePlace place_of(int k) const {
    return {first_line + k / fields_per_line, 1 + k % fields_per_line * field_width};
  }
};

inline constexpr DictionarySection kCharacterSection = {"characters", 1, kCharacterRows,
                                                        kFieldsPerRow, 2};
inline constexpr DictionarySection kSyllableSection = {
    "syllables", kCharacterSection.end_line(), kSyllableRows, kFieldsPerRow, kSyllableWidth};
inline constexpr DictionarySection kCountSection = {"counts", kSyllableSection.end_line(),
                                                    kSyllableRows, kFieldsPerRow, kCountColumns};
inline constexpr DictionarySection kTrailerSection = {"trailer", kCountSection.end_line(), 1, 1,
                                                      kTrailerColumns};

inline constexpr DictionarySection kDictionarySections[] = {kCharacterSection, kSyllableSection,
                                                            kCountSection, kTrailerSection};

static_assert(kTrailerSection.end_line() - 1 == kDictionaryLines);
static_assert(kCharacterSection.fields() == kCharacterCount);
static_assert(kSyllableSection.fields() == kSyllableCount);

// The section that holds the line, or null for a line past the trailer.
constexpr const DictionarySection* section_of_line(int line) {
  for (const DictionarySection& section : kDictionarySections) {
    if (section.holds_line(line))
      return &section;
  }
  return nullptr;
}

// The largest value that `columns` digits hold, and the smallest with a minus sign before them.
constexpr int largest_in_columns(int columns) {
  return columns == 0 ? 0 : 10 * largest_in_columns(columns - 1) + 9;
}
constexpr int smallest_in_columns(int columns) { return -largest_in_columns(columns - 1); }

} // namespace tarnavelo
