// The reading a character outside words shows first, and what settled it: a function word's
// reading for a character standing alone, the neighbours its readings' examples give, then the
// words' statistics; in a line looked up, and asked of the context readings alone, each reason
// against the next. Every reading here is a placeholder.
#include "lookup/context_readings.h"
#include "lookup/source_lookup.h"
#include "messages/report.h"
#include "source/source_parser.h"

#include <gtest/gtest.h>
#include <span>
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

TEST(ContextReadings, FavoursEachReasonOverTheNext) {
  using kit::WordPlace;
  using Words = std::vector<kit::SourceWord>;
  using Usages = std::vector<kit::SourceUsage>;
  struct Case {
    const char* what;
    Words words;
    Usages usages;
    kit::Surroundings surroundings; // of 甲
    std::vector<std::string> readings;
    std::size_t index;
    bool weighed;
  };
  const std::vector<std::string> two = {"ka1", "kb2"};
  const kit::Surroundings alone{WordPlace::alone, 0, 0, 0, 0};
  const kit::Surroundings after_yi_in_run{WordPlace::last, U'乙', 0, U'乙', 0};
  const kit::Surroundings after_yi_in_a_word{WordPlace::alone, 0, 0, U'乙', 0};
  const Case cases[] = {
      {"one reading", {}, {}, alone, {"ka1"}, 0, false},
      {"nothing known", {{U"乙丙", {"kc3", "kd4"}}}, {}, alone, two, 0, false},
      {"its place in the words",
       {{U"甲乙", {"kb2", "kc3"}}},
       {},
       {WordPlace::first, 0, U'乙', 0, U'乙'},
       two,
       1,
       true},
      {"no word at its place", {{U"甲乙", {"kb2", "kc3"}}}, {}, after_yi_in_run, two, 0, false},
      {"as often at its place: the first",
       {{U"甲乙", {"kb2", "kc3"}}, {U"甲丙", {"ka1", "kd4"}}},
       {},
       {WordPlace::first, 0, 0, 0, 0},
       two,
       0,
       false},
      {"the third, at its place",
       {{U"乙甲", {"kc3", "kx9"}}},
       {},
       after_yi_in_run,
       {"ka1", "kb2", "kx9"},
       2,
       true},
      {"its neighbour in the words' run",
       {{U"乙甲丙", {"kc3", "kb2", "kd4"}}},
       {},
       {WordPlace::alone, U'乙', 0, U'乙', 0},
       two,
       1,
       true},
      {"a neighbour in a word is none of its run's",
       {{U"乙甲丙", {"kc3", "kb2", "kd4"}}},
       {},
       after_yi_in_a_word,
       two,
       0,
       false},
      {"a neighbour that is no Han character",
       {{U"a甲", {"kc3", "kb2"}}},
       {},
       {WordPlace::alone, U'a', 0, U'a', 0},
       two,
       0,
       false},
      {"its neighbour in an example, in a word too",
       {},
       {{U"甲", {"kb2"}, {}, {"佢乙甲。"}}},
       after_yi_in_a_word,
       two,
       1,
       true},
      {"an example's neighbour over the words'",
       {{U"乙甲", {"kc3", "ka1"}}, {U"乙甲丙", {"kc3", "ka1", "kd4"}}},
       {{U"甲", {"kb2"}, {}, {"乙甲"}}},
       after_yi_in_run,
       two,
       1,
       true},
      {"its own entry over its place",
       {{U"丙甲", {"kd4", "ka1"}}},
       {{U"甲", {"kb2"}, {"名"}, {}}},
       {WordPlace::last, 0, 0, 0, 0},
       two,
       1,
       true},
      {"the words' neighbour over its own entry",
       {{U"乙甲", {"kc3", "ka1"}}},
       {{U"甲", {"kb2"}, {"名"}, {}}},
       after_yi_in_run,
       two,
       0,
       true},
      {"a function word's, alone",
       {},
       {{U"甲", {"ka1"}, {"名"}, {}}, {U"甲", {"kb2"}, {"助"}, {}}},
       alone,
       two,
       1,
       true},
      {"a function word's, not alone",
       {},
       {{U"甲", {"ka1"}, {"名"}, {}}, {U"甲", {"kb2"}, {"助"}, {}}},
       {WordPlace::first, 0, 0, 0, 0},
       two,
       0,
       false},
      {"a function word's over an example's neighbour",
       {},
       {{U"甲", {"ka1"}, {"名"}, {"乙甲"}}, {U"甲", {"kb2"}, {"副"}, {}}},
       {WordPlace::alone, 0, 0, U'乙', 0},
       two,
       1,
       true},
      {"every reading a function word's",
       {},
       {{U"甲", {"ka1"}, {"連"}, {}}, {U"甲", {"kb2"}, {"代"}, {}}},
       alone,
       two,
       0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kit::SyllablePool pool;
    const kit::ContextReadings context(c.words, c.usages, pool);
    std::vector<std::string_view> readings;
    for (const std::string& reading : c.readings)
      readings.push_back(pool.keep(reading));
    const kit::Favoured favoured = context.favoured(U'甲', c.surroundings, readings);
    EXPECT_EQ(favoured.index, c.index);
    EXPECT_EQ(favoured.weighed, c.weighed);
  }
}

} // namespace
