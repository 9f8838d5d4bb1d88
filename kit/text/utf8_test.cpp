// UTF-8 decoded: inline as by the lead byte's shape at every sequence of up to three bytes, and a
// broken character taken as one mistake.
#include "messages/report.h"
#include "text/text_conversion.h"
#include "text/utf8.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace {

TEST(Utf8, DecodesInlineAsByTheLeadBytesShape) {
  // Every sequence of one to three bytes, each at the end of the text too.
  long differing = 0;
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      for (int third = 0; third < 256; ++third) {
        const char bytes[] = {static_cast<char>(first), static_cast<char>(second),
                              static_cast<char>(third)};
        for (std::size_t length = 1; length <= 3; ++length) {
          const std::string_view text(bytes, length);
          const kit::utf8::Decoded inline_ = kit::utf8::decode(text, 0);
          const kit::utf8::Decoded general = kit::utf8::decode_by_shape(text, 0);
          differing += inline_.code_point != general.code_point ||
                       inline_.length != general.length || inline_.valid != general.valid;
        }
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST(Utf8, TakesABrokenCharacterAsOneMistake) {
  struct Case {
    std::string_view text;
    std::vector<std::size_t> lengths; // of what is taken, one piece after another
    std::vector<bool> valid;
  };
  // The longest start that some character could have is one piece; a byte that cannot go on it
  // starts the next.
  const Case cases[] = {
      {"a\xE2\x98"
       "b",
       {1, 2, 1},
       {true, false, true}},
      {"\xE2\x98\x83", {3}, {true}},
      {"\xF0\x9F\x98", {3}, {false}},
      {"\xC0\xAF", {1, 1}, {false, false}},               // overlong: C0 starts nothing
      {"\xE0\x80\x80", {1, 1, 1}, {false, false, false}}, // overlong three bytes
      {"\xED\xA0\x80", {1, 1, 1}, {false, false, false}}, // a surrogate
      {"\xF4\x90\x80\x80", {1, 1, 1, 1}, {false, false, false, false}}, // past U+10FFFF
      {"\xF0\x90\x80"
       "a",
       {3, 1},
       {false, true}},
      {"\xFF\xFE", {1, 1}, {false, false}},
  };
  for (const Case& c : cases) {
    std::vector<std::size_t> lengths;
    std::vector<bool> valid;
    for (std::size_t at = 0; at < c.text.size();) {
      kit::utf8::Decoded decoded = kit::utf8::decode(c.text, at);
      lengths.push_back(decoded.length);
      valid.push_back(decoded.valid);
      at += decoded.length;
    }
    EXPECT_EQ(lengths, c.lengths) << kit::hex_bytes(c.text);
    EXPECT_EQ(valid, c.valid) << kit::hex_bytes(c.text);
  }
  kit::PreparedText text = kit::prepare_text("a\xE2\x98"
                                             "b",
                                             kit::TextEncoding::utf8, true);
  ASSERT_EQ(text.unwritable.size(), 1u);
  EXPECT_EQ(text.unwritable[0].what, "bytes E2 98 are not UTF-8");
  EXPECT_EQ(text.replaced, 1);
}

} // namespace
