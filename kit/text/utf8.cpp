// A strict decoder: overlong forms, surrogates and code points past U+10FFFF are not UTF-8. A
// broken sequence is taken as its longest start that some character could have (the Unicode
// standard's "maximal subpart"), so that one broken character is one mistake.
#include "text/utf8.h"

#include "messages/report.h"
#include "text/characters.h"

namespace kit::utf8 {

namespace {

// The bytes a character that starts with `lead` has, and the range its second byte lies in,
// which is narrower than 80 to BF where a wider one would allow an overlong form, a surrogate or
// a code point past U+10FFFF. Length 0 for a byte that starts no character.
struct Shape {
  std::size_t length;
  unsigned char second_low = 0x80, second_high = 0xBF;
};

Shape shape_of(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF)
    return {2};
  if (lead == 0xE0)
    return {3, 0xA0};
  if (lead == 0xED)
    return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF)
    return {3};
  if (lead == 0xF0)
    return {4, 0x90};
  if (lead == 0xF4)
    return {4, 0x80, 0x8F};
  if (lead >= 0xF1 && lead <= 0xF3)
    return {4};
  return {0};
}

} // namespace

Decoded decode_by_shape(std::string_view text, std::size_t at) {
  unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80)
    return {lead, 1, true};
  Shape shape = shape_of(lead);
  if (shape.length == 0)
    return {lead, 1, false};
  char32_t code_point = lead & (0x7F >> shape.length);
  for (std::size_t i = 1; i < shape.length; ++i) {
    if (at + i == text.size())
      return {lead, i, false};
    unsigned char next = static_cast<unsigned char>(text[at + i]);
    unsigned char low = i == 1 ? shape.second_low : 0x80;
    unsigned char high = i == 1 ? shape.second_high : 0xBF;
    if (next < low || next > high)
      return {lead, i, false};
    code_point = code_point << 6 | (next & 0x3F);
  }
  return {code_point, shape.length, true};
}

void append(std::string& out, char32_t code_point) {
  char bytes[4];
  out.append(bytes, encode_into(code_point, bytes));
}

std::string encode(char32_t code_point) {
  std::string out;
  append(out, code_point);
  return out;
}

std::string code_point_name(char32_t code_point) { return "U+" + hex_digits(code_point, 4); }

std::string described(char32_t code_point) {
  bool control = code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0);
  if (control)
    return "the control character " + code_point_name(code_point);
  // Shown, it would reorder the message, or join the text before it.
  if (is_bidirectional_control(code_point))
    return "the reordering control " + code_point_name(code_point);
  if (is_mark(code_point))
    return "the mark " + code_point_name(code_point);
  return encode(code_point) + " (" + code_point_name(code_point) + ")";
}

std::string described_characters(std::span<const char32_t> characters, std::size_t most) {
  std::string named;
  // Appended in turn: GCC 12 takes the string made of ", " and a description, inlined across
  // files, for one that may pass the largest size, and warns.
  for (std::size_t i = 0; i < characters.size() && i < most; ++i) {
    if (i > 0)
      named += ", ";
    named += described(characters[i]);
  }
  if (characters.size() > most)
    named += ", and " + std::to_string(characters.size() - most) + " more";
  return named;
}

bool is_text_beyond_ascii(std::string_view text) {
  bool beyond_ascii = false;
  for (std::size_t at = 0; at < text.size();) {
    Decoded decoded = decode(text, at);
    if (!decoded.valid)
      return false;
    beyond_ascii = beyond_ascii || decoded.code_point >= 0x80;
    at += decoded.length;
  }
  return beyond_ascii;
}

} // namespace kit::utf8
