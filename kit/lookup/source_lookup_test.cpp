// A line looked up in a source: split into the fewest pieces, a word's other readings after its
// first, a user's own source over the others, and each line as if looked up alone.
#include "lookup/source_lookup.h"
#include "messages/report.h"
#include "source/dictionary_source.h"
#include "source/source_merge.h"
#include "source/source_parser.h"
#include "text/characters.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace kit {

// The readings in the order shown.
std::vector<std::string_view> in_order(const Readings& readings) {
  std::vector<std::string_view> list;
  for (std::size_t i = 0; i < readings.size(); ++i)
    list.push_back(readings[i]);
  return list;
}

// A failed comparison shows the readings as a list of them.
void PrintTo(const Readings& readings, std::ostream* out) {
  *out << ::testing::PrintToString(in_order(readings));
}

} // namespace kit

namespace {

using Fields = std::vector<std::string>;

// The readings of each character of the line, as the source's lookup gives them.
std::vector<Fields> looked_up(std::string_view source, std::string_view text) {
  std::string messages;
  kit::Report report(messages);
  std::optional<kit::DictionarySource> parsed_source =
      kit::parse_source(source, "source.txt", false, kit::SourceLimits::none, report);
  EXPECT_TRUE(parsed_source) << messages;
  kit::AnnotatedLine line;
  kit::SourceLookup lookup(*parsed_source); // which the line's readings are views of
  lookup.annotate(text, {"t", 1}, report, line);
  std::vector<Fields> readings;
  for (const kit::AnnotatedCharacter& character : line) {
    const std::vector<std::string_view> in_order = kit::in_order(character.readings);
    readings.emplace_back(in_order.begin(), in_order.end());
  }
  return readings;
}

TEST(SourceLookup, SplitsALineIntoTheFewestPiecesTheWordsFurthestRightOnATie) {
  // Placeholder syllables; the point is which entry gives each character its reading.
  const std::string_view source =
      "甲: xxx1 xxx2\n乙: xxx3\n甲乙: xxx4 xxx5\n甲乙丙: xxx6 xxx7 xxx8\n"
      "乙丙丁: xxx9 xxx10 xxx11\n";
  struct Case {
    std::string_view text;
    std::vector<Fields> readings;
  };
  const Case cases[] = {
      {"甲乙丙", {{"xxx6"}, {"xxx7"}, {"xxx8"}}},
      // 甲乙丙 丁 and 甲 乙丙丁 are two pieces each: the word further right is taken.
      {"甲乙丙丁", {{"xxx1", "xxx2"}, {"xxx9"}, {"xxx10"}, {"xxx11"}}},
      {"甲乙甲乙丙丁", {{"xxx4"}, {"xxx5"}, {"xxx1", "xxx2"}, {"xxx9"}, {"xxx10"}, {"xxx11"}}},
      {"乙甲丙", {{"xxx3"}, {"xxx1", "xxx2"}, {}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(looked_up(source, c.text), c.readings) << c.text;
}

TEST(SourceLookup, AWordsOtherReadingsFollowAndACharacterOutsideWordsTakesItsSurroundings) {
  // 甲 takes xxx2 before 丁 inside the word 丙甲丁戊; outside every word, beside 丁, it is read so.
  const std::string_view source = "甲: xxx1 xxx2\n甲乙: xxx4 xxx5\n甲乙: xxx4 xxx12\n"
                                  "丙甲丁戊: xxx13 xxx2 xxx14 xxx15\n";
  EXPECT_EQ(looked_up(source, "甲乙"), (std::vector<Fields>{{"xxx4"}, {"xxx5", "xxx12"}}));
  EXPECT_EQ(looked_up(source, "甲丁"), (std::vector<Fields>{{"xxx2", "xxx1"}, {}}));
  EXPECT_EQ(looked_up(source, "甲"), (std::vector<Fields>{{"xxx1", "xxx2"}}));
}

// Each character's readings as the source's lookup shows them, and what chose the first, with a
// person's own source on top where one is given.
std::vector<std::pair<Fields, kit::Chosen>> shown(std::string_view source, std::string_view own,
                                                  std::string_view text) {
  std::string messages;
  kit::Report report(messages);
  std::optional<kit::DictionarySource> merged =
      kit::parse_source(source, "source.txt", false, kit::SourceLimits::none, report);
  std::optional<kit::DictionarySource> added =
      kit::parse_source(own, "own.txt", false, kit::SourceLimits::none, report);
  EXPECT_TRUE(merged && added) << messages;
  if (!own.empty())
    kit::merge_source(*merged, *added);
  kit::AnnotatedLine line;
  kit::SourceLookup lookup(*merged);
  lookup.annotate(text, {"t", 1}, report, line);
  std::vector<std::pair<Fields, kit::Chosen>> readings;
  for (const kit::AnnotatedCharacter& character : line) {
    const std::vector<std::string_view> in_order = kit::in_order(character.readings);
    readings.emplace_back(Fields(in_order.begin(), in_order.end()), character.chosen);
  }
  return readings;
}

TEST(SourceLookup, APersonsOwnSourceLiesOverTheOthersAsOneDictionaryOverAnother) {
  // Placeholder syllables. Below: 甲 of two readings, whose second the word 丙甲丁 gives it before
  // 丁; the words 乙丙 and 乙丙丁.
  const std::string_view below = "甲: ka1 kb2\n乙: kc3\n丙甲丁: kd4 kb2 ke5\n"
                                 "乙丙: kf6 kg7\n乙丙丁: kf6 kh8 ki9\n";
  using kit::Chosen;
  struct Case {
    std::string_view own;
    std::string_view text;
    std::vector<std::pair<Fields, Chosen>> shown;
  };
  const Case cases[] = {
      // Outside words, her first reading stands over the statistic of the words below, even
      // where it is the first below too.
      {"", "甲丁", {{{"kb2", "ka1"}, Chosen::weighed}, {{}, Chosen::only}}},
      {"甲: ka1\n", "甲丁", {{{"ka1", "kb2"}, Chosen::own}, {{}, Chosen::only}}},
      {"", "甲", {{{"ka1", "kb2"}, Chosen::first}}},
      // Her word stands whole over the word below that it overlaps, though the split below has
      // fewer pieces (甲 乙丙丁); the word below that it leaves whole (乙丙) is not crossed.
      {"",
       "甲乙丙丁",
       {{{"ka1", "kb2"}, Chosen::first},
        {{"kf6"}, Chosen::word},
        {{"kh8"}, Chosen::word},
        {{"ki9"}, Chosen::word}}},
      {"甲乙: kx1 ky2\n",
       "甲乙丙丁",
       {{{"kx1"}, Chosen::own}, {{"ky2"}, Chosen::own}, {{}, Chosen::only}, {{}, Chosen::only}}},
      {"甲乙: kx1 ky2\n",
       "甲乙乙丙",
       {{{"kx1"}, Chosen::own},
        {{"ky2"}, Chosen::own},
        {{"kf6"}, Chosen::word},
        {{"kg7"}, Chosen::word}}},
      // Inside a word below, the word's reading stands over her single reading, unless she lists
      // the word: then hers, and only hers.
      {"乙: kz1\n", "乙丙", {{{"kf6"}, Chosen::word}, {{"kg7"}, Chosen::word}}},
      {"乙: kz1\n", "乙", {{{"kz1", "kc3"}, Chosen::own}}},
      {"乙丙: kx3 ky4\n", "乙丙", {{{"kx3"}, Chosen::own}, {{"ky4"}, Chosen::own}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown(below, c.own, c.text), c.shown) << c.own << " over, " << c.text;
}

TEST(SourceLookup, ALineLookedUpAfterOthersIsAsIfLookedUpAlone) {
  // The lookup writes each line into the room of the one before: longer and shorter lines,
  // words after single characters, marks and broken bytes after neither.
  const std::string_view source = "甲: xxx1 xxx2\n乙: xxx3\n甲乙: xxx4 xxx5\n";
  const std::string_view lines[] = {"甲乙甲", "乙", "甲\u0301\xff\u0301乙", "", "乙甲乙甲乙", "甲"};
  std::string messages;
  kit::Report report(messages);
  std::optional<kit::DictionarySource> parsed_source =
      kit::parse_source(source, "source.txt", false, kit::SourceLimits::none, report);
  ASSERT_TRUE(parsed_source) << messages;
  kit::SourceLookup in_turn(*parsed_source);
  kit::AnnotatedLine line;
  for (std::string_view text : lines) {
    in_turn.annotate(text, {"t", 1}, report, line);
    kit::AnnotatedLine alone;
    kit::SourceLookup alone_lookup(*parsed_source);
    alone_lookup.annotate(text, {"t", 1}, report, alone);
    ASSERT_EQ(line.size(), alone.size()) << text;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const kit::AnnotatedCharacter &a = line[i], &b = alone[i];
      EXPECT_EQ(std::tie(a.character, a.marks, a.named, a.readings, a.word_length, a.looked_up,
                         a.below, a.chosen, a.citation, a.below_citation),
                std::tie(b.character, b.marks, b.named, b.readings, b.word_length, b.looked_up,
                         b.below, b.chosen, b.citation, b.below_citation))
          << text << " at " << i;
    }
    // What the page adds to a line after the lookup (a second source's reading, the tones'
    // citations) is gone from the next.
    for (kit::AnnotatedCharacter& character : line) {
      character.below = "xxx9";
      character.citation = "xxx1-9";
      character.below_citation = "xxx9-1";
    }
  }
  // The mark stays with its character, and with the one that stands for broken bytes.
  EXPECT_EQ(line.size(), 1u);
  in_turn.annotate("甲\u0301\xff\u0301", {"t", 1}, report, line);
  ASSERT_EQ(line.size(), 2u);
  EXPECT_EQ(line[0].character, U'甲');
  EXPECT_EQ(line[0].marks, "\u0301");
  EXPECT_EQ(kit::listed_name(line[0]), "甲");
  EXPECT_EQ(line[1].character, kit::kUnknownCharacter);
  EXPECT_EQ(line[1].marks, "\u0301");
  EXPECT_EQ(kit::listed_name(line[1]), "\uFFFD");
}

} // namespace
