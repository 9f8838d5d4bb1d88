// A text converted for the program: a cell for each character, long lines wrapped, what code page
// 950 lacks listed or replaced, and a text in code page 950 read as it is.
#include "text/text_conversion.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

TEST(TextConversion, GivesTheProgramOneCharacterACell) {
  struct Case {
    std::string_view input;
    std::string_view bytes;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF我", "\xA7\xDA\r\n"},             // the byte-order mark dropped
      {"Ha 1", "\xA2\xD6\xA2\xE9  \xA2\xB0\r\n"},     // full-width forms; a blank is a blank cell
      {"我\r\n\n我", "\xA7\xDA\r\n\r\n\xA7\xDA\r\n"}, // CR LF, LF, and no line end at the end
      {"碁", "\xF9\xD6\r\n"},
      {"", ""},
  };
  for (const Case& c : cases) {
    kit::PreparedText text = kit::prepare_text(c.input, kit::TextEncoding::utf8, false);
    EXPECT_EQ(text.bytes, c.bytes) << c.input;
    EXPECT_TRUE(text.unwritable.empty()) << c.input;
  }
}

TEST(TextConversion, WrapsLongLinesAndStopsPastTheLastLine) {
  std::string line;
  for (int i = 0; i < 51; ++i)
    line += "我";
  kit::PreparedText text = kit::prepare_text(line, kit::TextEncoding::utf8, false);
  EXPECT_EQ(text.lines, 2);
  EXPECT_EQ(text.wrapped_lines, 1);
  EXPECT_EQ(text.bytes.substr(100, 6), "\r\n\xA7\xDA\r\n");

  std::string many;
  for (int i = 0; i < 5000; ++i)
    many += "a\n";
  EXPECT_FALSE(kit::prepare_text(many, kit::TextEncoding::utf8, false).past_last_line);
  many += "\n";
  kit::PreparedText too_long = kit::prepare_text(many, kit::TextEncoding::utf8, false);
  ASSERT_TRUE(too_long.past_last_line);
  EXPECT_EQ(too_long.past_last_line->line, 5001);
}

TEST(TextConversion, ListsWhatTheCodePageLacksAndReplacesItWhenAsked) {
  kit::PreparedText listed = kit::prepare_text("a个\xFF", kit::TextEncoding::utf8, false);
  ASSERT_EQ(listed.unwritable.size(), 2u);
  EXPECT_EQ(listed.unwritable[0].place.column, 2);
  EXPECT_EQ(listed.unwritable[0].what, "个 (U+4E2A) has no code in code page 950 (Big5)");
  EXPECT_EQ(listed.unwritable[1].what, "byte FF is not UTF-8");
  kit::PreparedText replaced = kit::prepare_text("个", kit::TextEncoding::utf8, true);
  EXPECT_EQ(replaced.bytes, "\xA1\xBC\r\n");
  EXPECT_EQ(replaced.replaced, 1);
}

TEST(TextConversion, ReadsCodePage950AndKeepsCodesItsTableLacks) {
  kit::PreparedText text = kit::prepare_text("A\xA7\xDA\xFA\x40", kit::TextEncoding::cp950, false);
  EXPECT_EQ(text.bytes, "\xA2\xCF\xA7\xDA\xFA\x40\r\n");
  EXPECT_TRUE(text.unwritable.empty());
}

TEST(TextConversion, TakesNoByteFFAsATrailByte) {
  kit::PreparedText text = kit::prepare_text("\xA4\xFF", kit::TextEncoding::cp950, false);
  ASSERT_EQ(text.unwritable.size(), 2u);
  EXPECT_EQ(text.unwritable[0].what, "byte A4 is not code page 950");
  EXPECT_EQ(text.unwritable[1].what, "byte FF is not code page 950");
}

} // namespace
