// The orders build writes a source's syllables in.
#include "messages/report.h"
#include "source/source_parser.h"
#include "source/syllable_order.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(SyllableOrder, KeepsTheMostFirstReadingsFirstAndTheGreedyOrderWhereItIsBest) {
  // Placeholder syllables. The greedy order puts ka1 first, as nothing but 丁 waits on it
  // before kc1, and then gives up one of 乙 and 丙 as well; kc1 first gives up 乙 alone. A
  // ring the greedy order settles as well keeps its order (kc1 first, since nothing waits on it),
  // though the wants it keeps, placed anew, would put kb1 first.
  struct Case {
    std::string_view source;
    std::vector<std::string> syllables;
    std::u32string given_up;
  };
  const Case cases[] = {
      {"甲: ka1\n乙: kb1 kc1\n丙: kc1 kb1\n丁: kc1 ka1\n", {"kc1", "ka1", "kb1"}, U"乙"},
      {"甲: ka1 kb1\n乙: kb1 ka1\n丙: kb1 ka1\n丁: kc1 ka1\n", {"kc1", "kb1", "ka1"}, U"甲"},
      {"甲: ka1\n乙: kb1 ka1\n丙: kc1 kb1\n", {"kc1", "kb1", "ka1"}, U""},
  };
  for (const Case& c : cases) {
    kit::Report report;
    std::optional<kit::DictionarySource> source =
        kit::parse_source(c.source, "s.txt", false, kit::SourceLimits::program, report);
    ASSERT_TRUE(source) << c.source;
    const std::vector<char32_t> given_up = kit::order_for_first_readings(*source);
    std::vector<std::string> syllables;
    for (const kit::SourceGroup& group : source->groups)
      syllables.push_back(group.syllable);
    EXPECT_EQ(syllables, c.syllables) << c.source;
    EXPECT_EQ(std::u32string(given_up.begin(), given_up.end()), c.given_up) << c.source;
  }
}

} // namespace
