// A strict decoder: overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
#include "utf8.h"

#include <cstdio>

namespace kit::utf8 {

// `at` must lie inside the text. Each failure takes one byte, so a caller that moves on by
// `length` always advances and tries again at the very next byte.
Decoded decode(std::string_view text, std::size_t at) {
  unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80)
    return {lead, 1, true};
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  // The whole length is checked against the text here, so the loop below reads its bytes without a
  // check of its own.
  if (length == 0 || lead > 0xF4 || at + length > text.size())
    return {lead, 1, false};
  // The mask keeps the lead's payload bits: for three bytes 7F >> 3 is 0F, so E4 gives 4. Then B8
  // makes it 138 and AA makes it 4E2A, all in hexadecimal.
  char32_t code_point = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    unsigned char next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80)
      return {lead, 1, false};
    code_point = code_point << 6 | (next & 0x3F);
  }
  // Indexed by length, the least code point that needs that many bytes. C0 AF decodes to 2F, below
  // 80, and is refused as overlong.
  constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code_point < smallest[length] || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF))
    return {lead, 1, false};
  return {code_point, length, true};
}

// The code point is taken to be valid: the branches choose the number of bytes by size alone and
// do not test for surrogates or an upper limit.
void append(std::string& out, char32_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | code_point >> 6);
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | code_point >> 12);
    out += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code_point >> 18);
    out += static_cast<char>(0x80 | (code_point >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

std::string encode(char32_t code_point) {
  std::string out;
  append(out, code_point);
  return out;
}

std::string code_point_name(char32_t code_point) {
  // Room for "U+", the eight digits a 32-bit value can have, and the final null.
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  return name;
}

std::string described(char32_t code_point) {
  bool control = code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0);
  return control ? "the control character " + code_point_name(code_point)
                 : encode(code_point) + " (" + code_point_name(code_point) + ")";
}

} // namespace kit::utf8
