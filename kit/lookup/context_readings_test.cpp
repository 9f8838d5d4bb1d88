// The reading a character outside words shows first, and what settled it: a function word's
// reading for a character standing alone, the neighbours its readings' examples give, then the
// words' statistics. Every reading here is a placeholder.
#include "lookup/source_lookup.h"
#include "messages/report.h"
#include "source/source_parser.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using kit::Chosen;

// Each character of the line: the reading shown first ("" for none) and what chose it.
using Shown = std::vector<std::pair<std::string, Chosen>>;

Shown shown(std::string_view source, std::string_view text) {
  std::string messages;
  kit::Report report(messages);
  std::optional<kit::DictionarySource> parsed =
      kit::parse_source(source, "source.txt", false, kit::SourceLimits::none, report);
  EXPECT_TRUE(parsed) << messages;
  if (!parsed)
    return {};
  kit::SourceLookup lookup(*parsed);
  kit::AnnotatedLine line;
  lookup.annotate(text, {"t", 1}, report, line);
  Shown result;
  for (const kit::AnnotatedCharacter& character : line)
    result.emplace_back(character.readings.empty() ? "" : std::string(character.readings[0]),
                        character.chosen);
  return result;
}

struct Case {
  std::string_view text;
  Shown shown;
};

void expect_cases(std::string_view source, std::initializer_list<Case> cases) {
  for (const Case& c : cases)
    EXPECT_EQ(shown(source, c.text), c.shown) << c.text;
}

TEST(WeighedReadings, AFunctionWordsReadingIsTakenByACharacterStandingAlone) {
  // 甲's second reading is a particle's; 乙丙 is a word, 丁 a character outside words.
  const std::string_view source = "甲: ka1 kb2\n乙丙: kc3 kd4\n丁: ke5\n"
                                  "part 甲 ka1 = 名 動\npart 甲 kb2 = 助\n";
  expect_cases(source,
               {
                   // Alone: after a word, before punctuation, or the whole line.
                   {"乙丙甲。",
                    {{"kc3", Chosen::word},
                     {"kd4", Chosen::word},
                     {"kb2", Chosen::weighed},
                     {"", Chosen::only}}},
                   {"甲", {{"kb2", Chosen::weighed}}},
                   // Beside 丁, outside words both, it is no word of its own: nothing tells.
                   {"丁甲", {{"ke5", Chosen::only}, {"ka1", Chosen::first}}},
               });
  // Where every reading is a function word's, none is preferred for it.
  expect_cases("甲: ka1 kb2\npart 甲 ka1 = 副\npart 甲 kb2 = 助 介\n",
               {{"甲", {{"ka1", Chosen::first}}}});
}

TEST(WeighedReadings, ANeighbourInAReadingsExamplesChoosesIt) {
  // 甲 kb2's examples have 丁 before it and 戊 after it; punctuation says nothing.
  const std::string_view source = "甲: ka1 kb2\n丁: ke5\n戊: kf6\n乙丙: kc3 kd4\n"
                                  "example 甲 ka1 = 甲。\n"
                                  "example 甲 kb2 = 丁甲\nexample 甲 kb2 = 佢甲戊。\n";
  expect_cases(source, {
                           {"丁甲", {{"ke5", Chosen::only}, {"kb2", Chosen::weighed}}},
                           // The neighbour in the line counts, inside a word as well.
                           {"甲戊", {{"kb2", Chosen::weighed}, {"kf6", Chosen::only}}},
                           {"甲乙丙",
                            {{"ka1", Chosen::first}, {"kc3", Chosen::word}, {"kd4", Chosen::word}}},
                           {"甲。", {{"ka1", Chosen::first}, {"", Chosen::only}}},
                       });
  // Before the words' statistics: inside the word 丁甲己, 甲 after 丁 is ka1.
  expect_cases(std::string(source) + "丁甲己: ke5 ka1 kg7\n",
               {{"丁甲", {{"ke5", Chosen::only}, {"kb2", Chosen::weighed}}}});
}

TEST(WeighedReadings, TheWordsStatisticsDecideWhereTheUsagesSayNothing) {
  // 甲 is kb2 before 戊 in a word, and at a word's end; its examples have other neighbours.
  const std::string_view source = "甲: ka1 kb2\n戊: kf6\n丁: ke5\n"
                                  "丙甲戊: kc3 kb2 kf6\n己甲: kg7 kb2\n"
                                  "example 甲 ka1 = 庚甲辛\nexample 甲 kb2 = 壬甲\n"
                                  "part 甲 ka1 = 名\npart 甲 kb2 = 動\n";
  expect_cases(source, {
                           {"甲戊", {{"kb2", Chosen::weighed}, {"kf6", Chosen::only}}},
                           {"丁甲", {{"ke5", Chosen::only}, {"kb2", Chosen::weighed}}},
                           // Alone, with no function word's reading: the first.
                           {"甲", {{"ka1", Chosen::first}}},
                       });
}

TEST(WeighedReadings, AReadingTheCharactersOwnEntryGivesComesBeforeOneOnlyWordsGive) {
  // kb2 comes first by the rows that give it, all of them words'; ka1 is the character's own.
  const std::string_view source = "甲: kb2 ka1\n丁: ke5\npart 甲 ka1 = 名\n";
  expect_cases(source, {{"丁甲", {{"ke5", Chosen::only}, {"ka1", Chosen::weighed}}}});
}

} // namespace
