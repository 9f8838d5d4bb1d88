// A source added over another: its readings of a character first, its word in place of the same
// word's, its characters and words marked as a person's own, the program's dictionary made again
// from the readings, what it did counted; an added usage replaces the same reading's and the first
// origin stands. Every reading here is a placeholder.
#include "messages/report.h"
#include "parsed_source.h"
#include "source/dictionary_source.h"
#include "source/source_merge.h"
#include "source/source_parser.h"
#include "source/source_writer.h"

#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using tests::parsed_cleanly;
using tests::Usage;
using tests::usages_of;

TEST(SourceUsage, AnAddedSourcesUsageReplacesTheSameReadingsAndTheFirstOriginStands) {
  kit::DictionarySource base = parsed_cleanly("會: ka1 kb2\n"
                                              "source = the first\n"
                                              "part 會 ka1 = 副\n"
                                              "example 會 ka1 = 甲\n"
                                              "part 會 kb2 = 名\n");
  kit::DictionarySource added = parsed_cleanly("會: ka1\n"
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

// Each syllable of the program's dictionary and the characters under it.
std::vector<std::string> groups_of(const kit::DictionarySource& source) {
  std::vector<std::string> groups;
  for (const kit::SourceGroup& group : source.groups) {
    std::string line = group.syllable;
    for (tarnavelo::Cell cell : group.cells)
      line += " " + kit::cell_in_source(cell);
    groups.push_back(line);
  }
  return groups;
}

TEST(SourceMerge, PutsTheAddedReadingsFirstAndItsWordsInPlaceOfTheSame) {
  struct Case {
    std::string_view base, added;
    std::string merged; // as entries
    std::vector<std::string> groups;
    std::string note;
    std::set<char32_t> own_characters;
    std::set<std::u32string> own_words;
  };
  const Case cases[] = {
      {"甲: ka1\n", "", "甲: ka1\n", {"ka1 甲"}, "adds no character, no word and no usage", {}, {}},
      {"甲: ka1\n",
       "乙: kb2\n",
       "甲: ka1\n乙: kb2\n",
       {"ka1 甲", "kb2 乙"},
       "1 character added",
       {U'乙'},
       {}},
      // Its reading first, the others after it, each once.
      {"甲: ka1 kb2 kc3\n",
       "甲: kc3 kd4\n",
       "甲: kc3 kd4 ka1 kb2\n",
       {"ka1 甲", "kb2 甲", "kc3 甲", "kd4 甲"},
       "1 character given its first reading",
       {U'甲'},
       {}},
      // A syllable line keeps its other characters where they stood.
      {"ka1 乙甲丙\nkb2 甲\n",
       "甲: kb2\n",
       "乙: ka1\n甲: kb2 ka1\n丙: ka1\n",
       {"ka1 乙 丙 甲", "kb2 甲"},
       "1 character given its first reading",
       {U'甲'},
       {}},
      // A character code page 950 lacks is in no group.
      {"甲: ka1\n",
       "𠊎: kb2\n",
       "甲: ka1\n𠊎: kb2\n",
       {"ka1 甲"},
       "1 character added",
       {U'𠊎'},
       {}},
      // A word replaced with all its readings, and one added.
      {"甲乙: ka1 kb2\n甲乙: ka1 kc3\n乙丙: kb2 kd4\n",
       "甲乙: ke5 kf6\n甲丙: ka1 kd4\n",
       "乙丙: kb2 kd4\n甲乙: ke5 kf6\n甲丙: ka1 kd4\n",
       {},
       "1 word added, 1 word given its readings",
       {},
       {U"甲乙", U"甲丙"}},
      {"甲: ka1\npart 甲 ka1 = 名\n",
       "甲: ka1\npart 甲 ka1 = 動\nexample 甲 ka1 = 甲乙\n",
       "甲: ka1\npart 甲 ka1 = 動\nexample 甲 ka1 = 甲乙\n",
       {"ka1 甲"},
       "1 character given its first reading, 1 usage replaced",
       {U'甲'},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base) + "under " + std::string(c.added));
    kit::DictionarySource base = parsed_cleanly(c.base);
    const kit::MergeCount count = kit::merge_source(base, parsed_cleanly(c.added));
    EXPECT_EQ(kit::format_source(base, "", kit::SourceForm::entries), c.merged);
    EXPECT_EQ(groups_of(base), c.groups);
    EXPECT_EQ(kit::merge_note(count), c.note);
    EXPECT_EQ(base.own_characters, c.own_characters);
    EXPECT_EQ(base.own_words, c.own_words);
    EXPECT_FALSE(base.has_syllable_lines);
  }
}

TEST(SourceMerge, TakesTheAddedAccentWhereTheFirstNamesNone) {
  kit::DictionarySource base = parsed_cleanly("甲: ka1\n");
  kit::merge_source(base, parsed_cleanly("accent = hailu\n甲: ka1\n"));
  EXPECT_EQ(base.accent, kit::Accent::hailu);
  kit::merge_source(base, parsed_cleanly("accent = dapu\n"));
  EXPECT_EQ(base.accent, kit::Accent::hailu);
}

} // namespace
