// The workbench's requests in memory: a dictionary given as a source or a table (whose columns
// are asked for where they are not known), a damaged one refused with the one before kept, her
// own source on top, and her text drawn with the places and readings of what the page shows.
// The readings are placeholders (ka1, kb2), no language's.
#include "workbench/workbench.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

constexpr std::string_view kSource = "甲: ka1 kb2\n乙: kc3\n甲乙: kb2 kc3\n";

std::vector<std::vector<std::string>> readings_of(const Drawn& drawn) {
  std::vector<std::vector<std::string>> readings;
  for (const std::vector<ShownPlace>& line : drawn.lines)
    for (const ShownPlace& place : line)
      readings.push_back(place.readings);
  return readings;
}

TEST(Workbench, DrawsHerTextAndTellsWhereEachCharacterStandsWithItsReadings) {
  Workbench workbench;
  EXPECT_FALSE(workbench.draw("甲", {}).drawn);
  const Given given = workbench.give(DictionaryRole::dictionary, "d.txt", std::string(kSource), {});
  ASSERT_TRUE(given.taken) << given.messages;
  EXPECT_EQ(given.source, kSource);
  EXPECT_EQ(given.name, "d.txt");
  // A reading written in the text, a mark after a character, a second line, whose 甲乙 is a
  // word: its characters have the word's readings.
  const Drawn drawn = workbench.draw("甲《kb2》乙，\n甲\u0301乙", {});
  ASSERT_TRUE(drawn.drawn) << drawn.messages;
  EXPECT_EQ(drawn.messages, "");
  EXPECT_NE(drawn.page.find("<main>"), std::string::npos);
  ASSERT_EQ(drawn.lines.size(), 2u);
  ASSERT_EQ(drawn.lines[0].size(), 3u);
  EXPECT_EQ(drawn.lines[0][0].column, 0);
  EXPECT_EQ(drawn.lines[0][1].column, 6); // after the notation's five characters
  EXPECT_EQ(drawn.lines[0][2].column, 7);
  ASSERT_EQ(drawn.lines[1].size(), 2u);
  EXPECT_EQ(drawn.lines[1][0].line, 1);
  EXPECT_EQ(drawn.lines[1][0].length, 2); // 甲 and its mark
  EXPECT_EQ(drawn.lines[1][1].column, 2);
  EXPECT_EQ(readings_of(drawn),
            (std::vector<std::vector<std::string>>{{"kb2", "ka1"}, {"kc3"}, {}, {"kb2"}, {"kc3"}}));
}

TEST(Workbench, KeepsTheDictionaryBeforeWhereTheOneGivenHasMistakes) {
  Workbench workbench;
  ASSERT_TRUE(workbench.give(DictionaryRole::dictionary, "d.txt", std::string(kSource), {}).taken);
  const Given damaged = workbench.give(DictionaryRole::dictionary, "e.txt", "甲 ka1\n", {});
  EXPECT_FALSE(damaged.taken);
  EXPECT_NE(damaged.messages.find("e.txt:1:"), std::string::npos) << damaged.messages;
  const Given broken = workbench.give(DictionaryRole::dictionary, "t.ods", "PK\x03\x04", {});
  EXPECT_FALSE(broken.taken);
  EXPECT_NE(broken.messages, "");
  EXPECT_EQ(readings_of(workbench.draw("乙", {}))[0], std::vector<std::string>{"kc3"});
  workbench.forget();
  EXPECT_FALSE(workbench.draw("乙", {}).drawn);
}

TEST(Workbench, AsksForTheColumnsOfATableThatIsNotTheMinistrysThenImportsIt) {
  Workbench workbench;
  const std::string table = "字,音\n甲,ka1\n乙,kc3\n";
  const Given asked = workbench.give(DictionaryRole::dictionary, "t.csv", table, {});
  EXPECT_FALSE(asked.taken);
  EXPECT_EQ(asked.columns, (std::vector<std::string>{"字", "音"}));
  const Given imported = workbench.give(DictionaryRole::dictionary, "t.csv", table,
                                        {.characters = "字", .readings = "音"});
  ASSERT_TRUE(imported.taken) << imported.messages;
  EXPECT_NE(imported.source.find("乙: kc3"), std::string::npos) << imported.source;
  EXPECT_EQ(imported.name, "t.txt");
  EXPECT_EQ(readings_of(workbench.draw("甲", {}))[0], std::vector<std::string>{"ka1"});
}

TEST(Workbench, SaysWhatTheImportSaysOfTheTableAsTheCommandLineDoes) {
  Workbench workbench;
  const ColumnOptions columns{.characters = "字", .readings = "音"};
  const Given noted =
      workbench.give(DictionaryRole::dictionary, "t.csv", "字,音\n甲,ka1\n乙,kc3,x\n", columns);
  ASSERT_TRUE(noted.taken) << noted.messages;
  EXPECT_EQ(noted.messages, "t.csv:3: note: this row has 3 fields where the first row has 2\n");
  // A table that gives nothing a reading is no dictionary, and says so: the one before stays.
  const Given nothing =
      workbench.give(DictionaryRole::dictionary, "u.csv", "字,音\n甲,\n", columns);
  EXPECT_FALSE(nothing.taken);
  EXPECT_NE(nothing.messages.find("u.csv: no row gives a character or a word a reading"),
            std::string::npos)
      << nothing.messages;
  EXPECT_EQ(readings_of(workbench.draw("乙", {}))[0], std::vector<std::string>{"kc3"});
}

TEST(Workbench, PutsHerOwnSourceOnTopAndASecondAccentBelow) {
  Workbench workbench;
  ASSERT_TRUE(workbench.give(DictionaryRole::dictionary, "d.txt", std::string(kSource), {}).taken);
  const Given mistaken = workbench.own("甲 kb2\n");
  EXPECT_FALSE(mistaken.taken);
  EXPECT_NE(mistaken.messages, "");
  const Given taken = workbench.own("甲: kb2\n");
  EXPECT_TRUE(taken.taken);
  EXPECT_EQ(taken.messages, "");
  EXPECT_EQ(readings_of(workbench.draw("甲", {}))[0], (std::vector<std::string>{"kb2", "ka1"}));
  EXPECT_EQ(workbench.own("").messages, "");
  EXPECT_EQ(readings_of(workbench.draw("甲", {}))[0], (std::vector<std::string>{"ka1", "kb2"}));
  ASSERT_TRUE(workbench.give(DictionaryRole::also, "d.txt", "甲: kd4\n", {}).taken);
  const Drawn drawn = workbench.draw("甲", {});
  ASSERT_TRUE(drawn.drawn) << drawn.messages;
  EXPECT_NE(drawn.page.find("kd4"), std::string::npos);
  EXPECT_EQ(readings_of(drawn)[0], (std::vector<std::string>{"ka1", "kb2"}));
}

TEST(Workbench, SaysAMistakeOfTheOptionsAndDrawsNothing) {
  Workbench workbench;
  ASSERT_TRUE(workbench.give(DictionaryRole::dictionary, "d.txt", std::string(kSource), {}).taken);
  const Drawn drawn = workbench.draw("甲", {.marks = true});
  EXPECT_FALSE(drawn.drawn);
  EXPECT_NE(drawn.messages.find("need the readings' accent"), std::string::npos) << drawn.messages;
  EXPECT_TRUE(workbench.draw("甲", {.accent = "sixian", .marks = true}).drawn);
}

} // namespace
} // namespace kit
