// The examples and parts of speech a dictionary's cells give; the senses' sentences are written as
// the Ministry's dictionary writes its own.
#include "tables/sense_examples.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(SenseExamples, TakesTheSentencesAfterEachExampleMarkWithoutTheDictionarysNotes) {
  struct Case {
    std::string cell;
    std::vector<std::string> examples;
  };
  const Case cases[] = {
      // A translation goes; the sentence's own question mark stays.
      {"1.擅長某事。例：佢會畫圖（他會畫畫）。\n2.可能。例：佢會去無？（他會去嗎？）",
       {"佢會畫圖", "佢會去無？"}},
      // A list of phrases that each hold the headword is parted; a sentence is not, though its
      // clauses are.
      {"例：會館、會員。", {"會館", "會員"}},
      {"例：會館；茶會（一種聚會）；會員。", {"會館", "茶會", "會員"}},
      {"例：佢會煮飯、洗衫。（他會煮飯、洗衣服。）", {"佢會煮飯、洗衫"}},
      {"例：佢會去，你會來；該下就好。", {"佢會去，你會來；該下就好"}},
      // A variant or another reading in its brackets, a translation in ASCII parentheses, a
      // sense numbered inside the line, a mark inside a translation, and a mark twice.
      {"例：佢會﹝又讀ka1南﹞去〔來〕。(他會去。)", {"佢會去"}},
      {"語詞：（1）無義。例：會了（會的）。（2）表結果。例：會著。", {"會了", "會著"}},
      {"例：佢講。例：「會。」（他說。例：「會。」）", {"佢講", "「會。」"}},
      // The same example twice is one; a sense without examples gives none, a mark with
      // nothing after it none, and only the closing full stop goes.
      {"1.例：會館。\n2.例：會館。\n3.聚集。\n4.例：　（無）。\n5.例：佢會去。佢會來。",
       {"會館", "佢會去。佢會來"}},
      {"無例句。", {}},
      {"", {}},
      // A bracket never closed ends with its example, and takes nothing of the examples or
      // senses after it; senses numbered 1. 2. on one line part as on lines of their own.
      {"1.x。例：會館（a）、茶會﹝unclosed；會員〔x〕。2.例：佢會去！（b）",
       {"會館", "茶會", "會員", "佢會去！"}},
      {"例：佢會去（（（unclosed", {"佢會去"}},
      {"例：佢會去（unclosed。例：佢會來。", {"佢會去", "佢會來"}},
      {"例：佢會去（a（b）。（2）例：會館〔c", {"佢會去", "會館"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kit::sense_examples(c.cell, "會"), c.examples) << c.cell;
  // A column of examples gives its lines, unless it marks them.
  EXPECT_EQ(kit::listed_examples("會館。\n\n 佢會去無？ \n", "會"),
            (std::vector<std::string>{"會館", "佢會去無？"}));
  EXPECT_EQ(kit::listed_examples("例：會館（聚會的地方）。", "會"),
            std::vector<std::string>{"會館"});
}

TEST(SenseExamples, ListsTheCellsPartsOfSpeechEachOnce) {
  EXPECT_EQ(kit::listed_parts("動\n介"), (std::vector<std::string>{"動", "介"}));
  EXPECT_EQ(kit::listed_parts(" 名 動\r\n名\n\n"), (std::vector<std::string>{"名", "動"}));
  EXPECT_EQ(kit::listed_parts(""), std::vector<std::string>{});
}

} // namespace
