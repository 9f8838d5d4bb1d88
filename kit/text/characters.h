// What the kit says of a cell of the program's text: the cell of a code, the character it stands
// for, and whether that is a Han character, which a reader expects a reading for.
#pragma once

#include "tarnavelo_readers.h"
#include "text/cp950.h"

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kit {

// What stands for a character that cannot be shown: bytes that are none, a cell that is no
// character.
inline constexpr char32_t kUnknownCharacter = 0xFFFD;
// The ideographic space: a blank as wide as a character, which separates a source's words.
inline constexpr char32_t kIdeographicSpace = 0x3000;

// The cell of a two-byte code, lead byte high.
inline tarnavelo::Cell cell_of(std::uint16_t code) {
  return tarnavelo::Cell{{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}};
}

// The character of a cell, or 0 when code page 950 has none there.
inline char32_t character_of(tarnavelo::Cell cell) {
  return cp950::decode(static_cast<unsigned char>(cell.bytes[0]),
                       static_cast<unsigned char>(cell.bytes[1]));
}

// A printable ASCII character other than the blank: what a syllable is made of.
inline bool is_printable_ascii(char32_t c) { return c > 0x20 && c < 0x7F; }

// A control character: C0 but the tab, DEL and C1. A page cannot hold one, and a terminal takes
// it for a command.
inline bool is_control(char32_t c) { return (c < 0x20 && c != '\t') || (c >= 0x7F && c <= 0x9F); }

// A character that reorders the text around it: the bidirectional marks, embeddings, overrides
// and isolates. Shown on a terminal, or left in a page, it turns what follows around.
inline bool is_bidirectional_control(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

// The CJK unified ideographs and their extensions (the supplementary planes' too, where 𠊎 is),
// the compatibility ideographs, and 〇.
inline bool is_han(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0xF900 && c <= 0xFAFF) || c == 0x3007 || (c >= 0x20000 && c <= 0x323AF) ||
         (c >= 0x2F800 && c <= 0x2FA1F);
}

// A run of combining marks; the table is generated (combining_marks_table.cpp).
struct CombiningRange {
  char32_t first;
  char32_t last;
};
extern const std::span<const CombiningRange> kCombiningMarks;

// The code points of the Basic Multilingual Plane.
inline constexpr std::size_t kPlaneSize = 0x10000;
// Each of them that kCombiningMarks holds (bmp_combining_marks.cpp).
const std::bitset<kPlaneSize>& bmp_combining_marks();

// A combining mark or a variation selector: part of the character before it, as a reader sees
// it, never a character of its own.
inline bool is_mark(char32_t c) {
  // Most of a text is ASCII or Han, which holds no mark: it goes without the search.
  if (c < kCombiningMarks.front().first || is_han(c))
    return false;
  if (c < kPlaneSize)
    return bmp_combining_marks().test(c);
  auto after = std::upper_bound(
      kCombiningMarks.begin(), kCombiningMarks.end(), c,
      [](char32_t code_point, const CombiningRange& range) { return code_point < range.first; });
  return after != kCombiningMarks.begin() && c <= (after - 1)->last;
}

} // namespace kit
