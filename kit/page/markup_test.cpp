// The page's bytes against a plain string: pieces of every short size and longer ones, single
// bytes and characters, appended in a generated order, come out as a string appended alike.
#include "page/markup.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

TEST(Markup, HoldsWhatAPlainStringAppendedAlikeHolds) {
  std::mt19937 random(35);
  const std::u32string characters = U"a\u00e9\u7532\U00020000";
  std::string source;
  for (int i = 0; i < 256; ++i)
    source += static_cast<char>(i);
  for (int round = 0; round < 20; ++round) {
    kit::Markup markup;
    std::string expected;
    for (int piece = 0; piece < 2000; ++piece) {
      switch (random() % 4) {
        case 0: { // every size up to 17, where the short copies change
          const std::size_t size = random() % 18;
          const std::string_view bytes = std::string_view(source).substr(random() % 200, size);
          markup += bytes;
          expected += bytes;
          break;
        }
        case 1: {
          const std::string_view bytes =
              std::string_view(source).substr(random() % 56, random() % 200);
          markup += bytes;
          expected += bytes;
          break;
        }
        case 2: {
          const char byte = source[random() % 256];
          markup += byte;
          expected += byte;
          break;
        }
        default: {
          const char32_t character = characters[random() % characters.size()];
          markup.append_encoded(character);
          expected += kit::utf8::encode(character);
          break;
        }
      }
      ASSERT_EQ(markup.size(), expected.size());
    }
    EXPECT_EQ(markup.bytes(), expected);
    markup.clear();
    EXPECT_EQ(markup.bytes(), "");
    markup += "ab";
    EXPECT_EQ(markup.bytes(), "ab");
  }
}

} // namespace
