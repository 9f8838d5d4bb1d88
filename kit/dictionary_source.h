// The dictionary's readable source, in UTF-8: one syllable a line, then its characters, in the
// dictionary's order. A character with several readings stands under each of them.
//
//   # a comment, to the end of the line
//   ngai2   涯
//   ho3     好
//   trailer = 0        the value of the dictionary's last line, when it is not the
//                      number of characters
//
// Blanks, tabs and ideographic spaces separate the syllable from its characters and may stand
// between the characters. A cell that no character stands for is written as its two bytes in
// hexadecimal between angle brackets: <A140>, <2020> for a blank cell.
#pragma once

#include "report.h"
#include "tarnavelo_readers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// A syllable and its characters, in order: one line of the source.
struct SourceGroup {
  std::string syllable;
  std::vector<tarnavelo::Cell> cells;
};

struct DictionarySource {
  std::vector<SourceGroup> groups;
  std::optional<std::int32_t> trailer; // when absent, the number of characters
};

// The number of characters of all groups together.
int character_total(const DictionarySource& source);
// The trailer's value in the dictionary.
std::int32_t trailer_value(const DictionarySource& source);

// Whether a syllable field (blank-padded) is printable ASCII without blanks inside or before it,
// as a syllable is.
bool printable_syllable(std::string_view field);
// Whether it can be written in the source: printable, and without the comment sign.
bool writable_syllable(std::string_view field);
// The syllable of a field, without its padding.
std::string_view trimmed_syllable(std::string_view field);

// The source, or nothing when the text holds mistakes, each reported with its line and column
// (columns count characters). A character twice under one syllable is a mistake unless allowed.
std::optional<DictionarySource> parse_source(std::string_view text, std::string_view file,
                                             bool allow_duplicates, Report& report);

// The source text of a dictionary: the header's lines as comments, then a line a group.
std::string format_source(const DictionarySource& source, std::string_view header);

// How a cell is written in the source: its character, or its escape.
std::string cell_in_source(tarnavelo::Cell cell);

} // namespace kit
