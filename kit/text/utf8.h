// UTF-8: characters taken one by one from a text, and written.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace kit::utf8 {

inline constexpr char32_t kByteOrderMark = 0xFEFF;

// A character of a text, or, where the bytes are not UTF-8, the bytes of one broken character:
// a byte that starts none, or the longest start of one that its next byte does not go on.
struct Decoded {
  char32_t code_point;
  std::size_t length; // bytes taken
  bool valid;
};

// Any character, by the shape its lead byte gives it.
Decoded decode_by_shape(std::string_view text, std::size_t at);

[[gnu::always_inline]] inline Decoded decode(std::string_view text, std::size_t at) {
  // Inline, the two shapes most of a text has: ASCII, and the three bytes of a Han character
  // (a lead E1 to EF but ED, whose second byte may be any continuation byte).
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80)
    return {lead, 1, true};
  if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED && text.size() - at >= 3) {
    const auto second = static_cast<unsigned char>(text[at + 1]);
    const auto third = static_cast<unsigned char>(text[at + 2]);
    if ((second & 0xC0) == 0x80 && (third & 0xC0) == 0x80)
      return {static_cast<char32_t>((lead & 0x0F) << 12 | (second & 0x3F) << 6 | (third & 0x3F)), 3,
              true};
  }
  return decode_by_shape(text, at);
}
// Writes the character's bytes at `bytes`; how many.
inline std::size_t encode_into(char32_t code_point, std::span<char, 4> bytes) {
  if (code_point < 0x80) {
    bytes[0] = static_cast<char>(code_point);
    return 1;
  }
  if (code_point < 0x800) {
    bytes[0] = static_cast<char>(0xC0 | code_point >> 6);
    bytes[1] = static_cast<char>(0x80 | (code_point & 0x3F));
    return 2;
  }
  if (code_point < 0x10000) {
    bytes[0] = static_cast<char>(0xE0 | code_point >> 12);
    bytes[1] = static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (code_point & 0x3F));
    return 3;
  }
  bytes[0] = static_cast<char>(0xF0 | code_point >> 18);
  bytes[1] = static_cast<char>(0x80 | (code_point >> 12 & 0x3F));
  bytes[2] = static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
  bytes[3] = static_cast<char>(0x80 | (code_point & 0x3F));
  return 4;
}
void append(std::string& out, char32_t code_point);
std::string encode(char32_t code_point);
// "U+4E2A".
std::string code_point_name(char32_t code_point);
// Whether the text is UTF-8 throughout and holds a character beyond ASCII: a file saved as UTF-8,
// not in an older code page.
bool is_text_beyond_ascii(std::string_view text);
// A character as a message shows it: "个 (U+4E2A)"; a control character, a reordering control
// or a combining mark by its code point only.
std::string described(char32_t code_point);
// The first `most` characters of a list as messages show them, then how many more there are:
// "个 (U+4E2A), 𠊎 (U+2028E), and 3 more".
std::string described_characters(std::span<const char32_t> characters, std::size_t most = 10);

} // namespace kit::utf8
