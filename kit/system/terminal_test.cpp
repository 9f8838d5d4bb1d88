// A message shown on a terminal: what a control or an invisible character would hide is escaped.
#include "system/terminal.h"

#include <gtest/gtest.h>
#include <string_view>
#include <tuple>

namespace {

TEST(Terminal, ShowsWhatAControlOrAnInvisibleCharacterWouldHide) {
  const std::tuple<std::string_view, std::string_view> cases[] = {
      {"\x1b[2J\x7f", "\\x1b[2J\\x7f"},
      {"\xff", "\\xff"},
      {"\u0085", "\\u0085"},
      {"\u202a\u202e\u2066\u2069", "\\u202a\\u202e\\u2066\\u2069"},
      {"\u00ad\u200b\u2028\u2029\ufeff", "\\u00ad\\u200b\\u2028\\u2029\\ufeff"},
      {"\U000e0001\U000e0041\U000e007f", "\\U000e0001\\U000e0041\\U000e007f"},
      // Kept: the tab and the line feed, letters, Han characters, marks and variation selectors.
      {"a\tb\n", "a\tb\n"},
      {"\u00e9\U00020000\u0301\U000e0100", "\u00e9\U00020000\u0301\U000e0100"},
  };
  for (const auto& [text, shown] : cases)
    EXPECT_EQ(kit::terminal_safe(text), shown) << text;
}

} // namespace
