// A user's file: the first line end of any kind.
#include "text/user_file.h"

#include <gtest/gtest.h>
#include <string_view>

namespace {

TEST(PersonFile, FindsTheFirstLineEndOfAnyKind) {
  constexpr std::size_t none = std::string_view::npos;
  struct Case {
    std::string_view text;
    // `end` is counted from the start of the text, not from `from`: "ab\nc\rd" searched from 3
    // gives 4. A `from` equal to the size, as in "ab\n" from 3, finds nothing.
    std::size_t from, end;
  } cases[] = {
      {"ab\ncd", 0, 2},  {"ab\r\ncd", 0, 2}, {"a\rb\nc", 0, 1}, {"ab\nc\rd", 3, 4}, {"ab", 0, none},
      {"ab\n", 3, none}, {"", 0, none},      {"\n", 0, 0},      {"a\rb", 2, none},  {"ab\r", 0, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kit::find_line_end(c.text, c.from), c.end) << c.text << " from " << c.from;
}

} // namespace
