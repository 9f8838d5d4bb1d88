// What the kit says of a cell of the program's text: the cell of a code, the character it stands
// for, and whether that is a Han character, which a reader expects a reading for.
#pragma once

#include "tarnavelo_readers.h"
#include "text/cp950.h"

#include <cstdint>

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

// The CJK unified ideographs and their extensions (the supplementary planes' too, where 𠊎 is),
// the compatibility ideographs, and 〇.
inline bool is_han(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0xF900 && c <= 0xFAFF) || c == 0x3007 || (c >= 0x20000 && c <= 0x323AF) ||
         (c >= 0x2F800 && c <= 0x2FA1F);
}

} // namespace kit
