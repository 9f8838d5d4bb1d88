// A source added over another: an added usage replaces the same reading's and the first origin
// stands. Every reading here is a placeholder.
#include "messages/report.h"
#include "source/dictionary_source.h"
#include "source/source_merge.h"
#include "source/source_parser.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Usage = std::tuple<std::u32string, std::vector<std::string>, std::vector<std::string>,
                         std::vector<std::string>>;

std::vector<Usage> usages_of(const kit::DictionarySource& source) {
  std::vector<Usage> usages;
  for (const kit::SourceUsage& usage : source.usages)
    usages.emplace_back(usage.headword, usage.syllables, usage.parts, usage.examples);
  return usages;
}

kit::DictionarySource parsed(std::string_view text) {
  std::string messages;
  kit::Report report(messages);
  std::optional<kit::DictionarySource> source =
      kit::parse_source(text, "source.txt", false, kit::SourceLimits::none, report);
  EXPECT_TRUE(source.has_value()) << messages;
  EXPECT_EQ(messages, "");
  return source.value_or(kit::DictionarySource{});
}

TEST(SourceUsage, AnAddedSourcesUsageReplacesTheSameReadingsAndTheFirstOriginStands) {
  kit::DictionarySource base = parsed("會: ka1 kb2\n"
                                      "source = the first\n"
                                      "part 會 ka1 = 副\n"
                                      "example 會 ka1 = 甲\n"
                                      "part 會 kb2 = 名\n");
  kit::DictionarySource added = parsed("會: ka1\n"
                                       "去: kc3\n"
                                       "source = the second\n"
                                       "licence = its terms\n"
                                       "example 會 ka1 = 乙\n"
                                       "part 去 kc3 = 動\n");
  kit::merge_source(base, added);
  EXPECT_EQ(base.origin, "the first");
  EXPECT_EQ(base.licence, "its terms");
  EXPECT_EQ(usages_of(base), (std::vector<Usage>{{U"會", {"kb2"}, {"名"}, {}},
                                                 {U"會", {"ka1"}, {}, {"乙"}},
                                                 {U"去", {"kc3"}, {"動"}, {}}}));
}

} // namespace
