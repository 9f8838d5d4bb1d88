// A source's origin, licence and readings' usages (parts of speech, examples): written and read
// back as they were, merged, and each mistake of their lines named where it stands; and the
// examples and parts of speech a dictionary's cells give. Every reading here is a placeholder;
// the senses' sentences are written as the Ministry's dictionary writes its own.
#include "messages/report.h"
#include "source/dictionary_source.h"
#include "source/source_merge.h"
#include "source/source_parser.h"
#include "source/source_writer.h"
#include "tables/sense_examples.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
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

TEST(SourceUsage, IsWrittenAndReadBackAsItWas) {
  kit::DictionarySource source;
  source.readings = {{U'會', "ka1"}, {U'會', "kb2"}, {U'去', "kc3"}};
  source.words = {{U"會去", {"ka1", "kc3"}}};
  source.accent = kit::Accent::hailu;
  source.origin = "教育部《臺灣客家語常用詞辭典》 #2";
  source.licence = "CC BY-ND 3.0 TW";
  source.usages = {
      {U"會", {"ka1"}, {"副", "動"}, {"佢會去無？", "會 去"}},
      {U"會去", {"ka1", "kc3"}, {}, {"明晡會去。"}},
      {U"會", {"kb2"}, {"名", ""}, {""}},
  };
  const std::string text = "# made\n"
                           "會: ka1 kb2\n"
                           "去: kc3\n"
                           "會去: ka1 kc3\n"
                           "accent = hailu\n"
                           "source = 教育部《臺灣客家語常用詞辭典》 #2\n"
                           "licence = CC BY-ND 3.0 TW\n"
                           "part 會 ka1 = 副 動\n"
                           "example 會 ka1 = 佢會去無？\n"
                           "example 會 ka1 = 會 去\n"
                           "example 會去 ka1 kc3 = 明晡會去。\n"
                           "part 會 kb2 = 名\n";
  EXPECT_EQ(kit::format_source(source, "made", kit::SourceForm::entries), text);
  kit::DictionarySource read = parsed(text);
  // An empty part or example, which no line can hold, is left out.
  source.usages.back() = {U"會", {"kb2"}, {"名"}, {}};
  EXPECT_EQ(usages_of(read), usages_of(source));
  EXPECT_EQ(read.origin, source.origin);
  EXPECT_EQ(read.licence, source.licence);
  EXPECT_EQ(kit::format_source(read, "made", kit::SourceForm::entries), text);
}

TEST(SourceUsage, GathersAReadingsLinesWhereverTheyStand) {
  kit::DictionarySource read = parsed("example 會 ka1 = 甲\n"
                                      "會: ka1 kb2\n"
                                      "part　會　kb2　=　名\t\n"
                                      "licence =\tterms  of use  \n"
                                      "part 會 ka1 = 副\n"
                                      "example 會 ka1 =乙\n");
  EXPECT_EQ(usages_of(read), (std::vector<Usage>{{U"會", {"ka1"}, {"副"}, {"甲", "乙"}},
                                                 {U"會", {"kb2"}, {"名"}, {}}}));
  EXPECT_EQ(read.licence, "terms  of use");
  EXPECT_EQ(kit::format_source(read, "", kit::SourceForm::entries), "會: ka1 kb2\n"
                                                                    "licence = terms  of use\n"
                                                                    "part 會 ka1 = 副\n"
                                                                    "example 會 ka1 = 甲\n"
                                                                    "example 會 ka1 = 乙\n"
                                                                    "part 會 kb2 = 名\n");
}

TEST(SourceUsage, NamesEachMistakeOfItsLinesWhereItStands) {
  const std::pair<std::string, std::string> cases[] = {
      {"part 會去 ka1 = 副", "source.txt:1:9: 會去 has 2 characters and 1 syllable; the line is "
                             "'part HEADWORD SYLLABLES = PARTS OF SPEECH', a syllable for each "
                             "character\n"},
      {"example 會 = 甲", "source.txt:1:11: 會 has 1 character and 0 syllables; the line is "
                          "'example HEADWORD SYLLABLES = SENTENCE', a syllable for each "
                          "character\n"},
      {"part 會 ka1 =", "source.txt:1:13: no part of speech after '='; the line is 'part "
                        "HEADWORD SYLLABLES = PARTS OF SPEECH'\n"},
      {"example 會 ka1 = 　", "source.txt:1:16: no sentence after '='; the line is 'example "
                              "HEADWORD SYLLABLES = SENTENCE'\n"},
      {"example 會 ka1 甲", "source.txt:1:16: no '=' after the syllables; the line is 'example "
                            "HEADWORD SYLLABLES = SENTENCE'\n"},
      {"part = 副", "source.txt:1:6: no headword before '='; the line is 'part HEADWORD "
                    "SYLLABLES = PARTS OF SPEECH'\n"},
      {"part ka1 ka1 = 副", "source.txt:1:6: 'k' is ASCII; a headword's characters are written "
                            "characters\n"
                            "source.txt:1:7: 'a' is ASCII; a headword's characters are written "
                            "characters\n"
                            "source.txt:1:8: '1' is ASCII; a headword's characters are written "
                            "characters\n"},
      {"part 會 ka = 副", "source.txt:1:8: the syllable 'ka' has no tone's digits; a syllable is "
                          "letters, then its tone's digits (ngai11)\n"},
      {"part 會 ka1 = 副\npart 會 ka1 = 動", "source.txt:2:1: a second part line for 會 ka1; the "
                                             "first is on line 1, and one line gives all its "
                                             "parts of speech\n"},
      {"source =  ", "source.txt:1:9: the source line is 'source = WHERE THE READINGS COME "
                     "FROM'\n"},
      {"source = a\nsource = b", "source.txt:2:1: a second source line; the first is on line "
                                 "1\n"},
      {"licence = a\n# b\nlicence = a", "source.txt:3:1: a second licence line; the first is "
                                        "on line 1\n"},
      {"licence = a \xFF", "source.txt:1:13: byte FF is not UTF-8; save the source as UTF-8\n"},
      {"example 會 ka1 = 甲 # \xE2\x98", "source.txt:1:21: bytes E2 98 are not UTF-8; save the "
                                         "source as UTF-8\n"},
      // The texts are shown as written: no control character, nothing that reorders them.
      {std::string("source = a\0b", 12),
       "source.txt:1:11: the control character U+0000 cannot stand in a source's text: the text is "
       "shown as written\n"},
      {"licence = a\x01", "source.txt:1:12: the control character U+0001 cannot stand in a "
                          "source's text: the text is shown as written\n"},
      {"part 會 ka1 = 副\x7F", "source.txt:1:15: the control character U+007F cannot stand in a "
                               "source's text: the text is shown as written\n"},
      {"example 會 ka1 = 甲\u202E乙", "source.txt:1:18: the reordering control U+202E cannot stand "
                                      "in a source's text: the text is shown as written\n"},
      {"source = \u202E", "source.txt:1:10: the reordering control U+202E cannot stand in a "
                          "source's text: the text is shown as written\n"},
  };
  for (const auto& [text, said] : cases) {
    std::string messages;
    kit::Report report(messages);
    std::optional<kit::DictionarySource> source =
        kit::parse_source(text + "\n", "source.txt", false, kit::SourceLimits::none, report);
    EXPECT_EQ(messages, said) << text;
    EXPECT_FALSE(source.has_value()) << text;
  }
  // A tab is a blank, and may stand inside a text.
  EXPECT_EQ(parsed("source = a\tb\t\n").origin, "a\tb");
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
