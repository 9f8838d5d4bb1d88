// A table of tone marks of a person's own (ruby --mark-table), a line a tone: its digits, then
// its mark, or nothing for a tone written without one; what a keyboard types for a mark it lacks
// stands for it (’ ‘ ^ + ＋ for ˊ ˋ ˆ ⁺). '#' starts a comment. It is read as a source is: a
// user's file of UTF-8, every mistake named at its line and column.
#pragma once

#include "hakka/tones.h"
#include "messages/report.h"

#include <optional>
#include <string_view>
#include <vector>

namespace kit {

// The most characters a mark has: a mark stands beside each syllable of a page.
inline constexpr int kMostMarkCharacters = 4;

// The table's marks, or nothing when it holds mistakes, each reported: bytes that are not UTF-8,
// a control or reordering character, a line that is not a tone and a mark, a tone that is not
// one of the accent's, a tone given twice, a mark longer than kMostMarkCharacters.
std::optional<std::vector<ToneMark>>
parse_tone_mark_file(std::string_view bytes, std::string_view file, Accent accent, Report& report);

} // namespace kit
