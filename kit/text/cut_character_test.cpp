// A line in pieces, decoded a character at a time with the bytes a piece's end cut put before the
// next piece: the characters are the whole line's, wherever the pieces are cut.
#include "text/cut_character.h"

#include "text/utf8.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Decoded = std::vector<std::pair<char32_t, bool>>;

// Each character of the bytes and whether it is valid, decoded to `to`.
void decode_to(std::string_view bytes, std::size_t to, Decoded& out, std::size_t& at) {
  for (at = 0; at < to;) {
    const kit::utf8::Decoded decoded = kit::utf8::decode(bytes, at);
    out.emplace_back(decoded.code_point, decoded.valid);
    at += decoded.length;
  }
}

TEST(CutCharacter, GivesTheWholeLinesCharactersWhereverItsPiecesAreCut) {
  // Characters of one to four bytes, and broken ones: a lone trail byte, a lead cut short.
  const std::string line = "a\u00e9\u7532\U00020000\x80\xE7\x94z\U0001F600\xF0\x9F";
  Decoded whole;
  std::size_t end = 0;
  decode_to(line, line.size(), whole, end);
  for (std::size_t first = 0; first <= line.size(); ++first) {
    for (std::size_t second = first; second <= line.size(); ++second) {
      const std::string_view pieces[] = {std::string_view(line).substr(0, first),
                                         std::string_view(line).substr(first, second - first),
                                         std::string_view(line).substr(second)};
      kit::CutCharacter cut;
      Decoded decoded;
      for (std::size_t p = 0; p < 3; ++p) {
        const std::string_view bytes = cut.joined(pieces[p]);
        std::size_t at = 0;
        decode_to(bytes, kit::CutCharacter::whole_to(bytes, p == 2), decoded, at);
        cut.keep(bytes, at);
      }
      ASSERT_EQ(decoded, whole) << first << " " << second;
    }
  }
}

} // namespace
