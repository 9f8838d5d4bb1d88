// A tone mark file: a tone's mark a line, and every mistake named where it stands.
#include "hakka/tone_mark_file.h"
#include "messages/report.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// A table of one's own: its tones Sixian's, or of at most 3 digits where the accent lists none;
// its marks placeholders.
TEST(ToneMarkFile, TakesATonesMarkALineAndNamesEveryMistakeWhereItStands) {
  using kit::Accent;
  // Runs parse_tone_mark_file on one table that must be accepted, then on a list of small tables,
  // each with the exact messages it must produce. Each Report writes into a string of the test's
  // own, which is compared or shown on failure. An empty expected text stands for an accepted
  // table.
  std::string said;
  kit::Report quiet(said);
  // This one table mixes a byte order mark, the line ends CR LF, LF and a lone CR, a blank line, a
  // tab as separator, comments, and a tone without a mark.
  std::optional<std::vector<kit::ToneMark>> marks = kit::parse_tone_mark_file(
      "\xEF\xBB\xBF# tone mark\r\n24 ^\n\n11\t+ # what a keyboard types\r55\n2 xyzw\n"
      "31 \u2019\n53 \u2018\n5 \uFF0B\n",
      "m.txt", Accent::sixian, quiet);
  ASSERT_TRUE(marks.has_value()) << said;
  // Marks keep the table's order. Typed look-alikes come back as the scheme's marks, such as ^ as
  // U+02C6, while xyzw, at the limit of four characters, comes back as it is.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"24", "\u02C6"}, {"11", "\u207A"}, {"55", ""},     {"2", "xyzw"},
      {"31", "\u02CA"}, {"53", "\u02CB"}, {"5", "\u207A"}};
  // A fatal check, because the loop below indexes marks by the positions of expected.
  ASSERT_EQ(marks->size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(std::tie((*marks)[i].tone, (*marks)[i].mark),
              std::tie(expected[i].first, expected[i].second));
  struct Case {
    std::string_view table;
    Accent accent;
    std::string said;
  };
  // Columns count characters, and a broken sequence counts as one: the bytes E2 98 after "# "
  // stand at column 3, although in a comment. The line with U+202E and U+2066 gives two messages,
  // at 4 and 9, since scanning goes on after a mistake. The twenty nines are compared as text, so
  // no number overflows. Tone 33 passes for hailu and fails for sixian. Four superscript pluses
  // are 12 bytes but only 4 characters, so only the line with xxxxx is named.
  const Case cases[] = {
      {"24 \xFF\n", Accent::sixian,
       "m.txt:1:4: byte FF is not UTF-8; save the mark table as UTF-8\n"},
      {"# \xE2\x98\n24 x\n", Accent::sixian,
       "m.txt:1:3: bytes E2 98 are not UTF-8; save the mark table as UTF-8\n"},
      {"24 x\x1B[0m\n", Accent::sixian,
       "m.txt:1:5: the control character U+001B cannot stand in a mark table: a mark is text that "
       "the page shows\n"},
      {"24 \xC2\x85\n", Accent::sixian,
       "m.txt:1:4: the control character U+0085 cannot stand in a mark table: a mark is text that "
       "the page shows\n"},
      {"24 \xE2\x80\xAEx # \xE2\x81\xA6\n", Accent::sixian,
       "m.txt:1:4: the reordering control U+202E cannot stand in a mark table: a mark is text that "
       "the page shows\n"
       "m.txt:1:9: the reordering control U+2066 cannot stand in a mark table: a mark is text that "
       "the page shows\n"},
      {"24 x y\n", Accent::sixian,
       "m.txt:1:6: a line of the mark table is a tone's digits, then its mark (or nothing): "
       "'33 \u207A'\n"},
      {"x24 x\n", Accent::sixian,
       "m.txt:1:1: a line of the mark table is a tone's digits, then its mark (or nothing): "
       "'33 \u207A'\n"},
      {"24 x\n11 y\n 24 z\n", Accent::sixian,
       "m.txt:3:2: the tone 24 is given twice (also on line 1)\n"},
      {"99999999999999999999 x\n", Accent::sixian,
       "m.txt:1:1: 99999999999999999999 is not a tone of sixian, whose tones are 24 11 31 55 2 5 "
       "53\n"},
      {"33 x\n", Accent::hailu, ""},
      {"33 x\n", Accent::sixian,
       "m.txt:1:1: 33 is not a tone of sixian, whose tones are 24 11 31 55 2 5 53\n"},
      {"113 x\n24 y\n", Accent::dapu,
       "m.txt:2:1: 24 is not a tone of dapu, whose tones are 33 35 113 31 53 21 54\n"},
      {"24 xxxxx\n11 \xE2\x81\xBA\xE2\x81\xBA\xE2\x81\xBA\xE2\x81\xBA\n", Accent::sixian,
       "m.txt:1:4: the mark 'xxxxx' is longer than 4 characters\n"},
      {"\xFF\xFE"
       "2\x004\x00",
       Accent::sixian, "m.txt:1:1: the mark table is saved as UTF-16; save it as UTF-8\n"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so that no message carries over into the next comparison.
    std::string messages;
    kit::Report report(messages);
    std::optional<std::vector<kit::ToneMark>> table =
        kit::parse_tone_mark_file(c.table, "m.txt", c.accent, report);
    // The whole text is compared, so an additional message fails the case just as a missing one
    // does.
    EXPECT_EQ(messages, c.said) << c.table;
    // One mistake anywhere must withhold the whole table, even when its other lines are good.
    EXPECT_EQ(table.has_value(), c.said.empty()) << c.table;
  }
}

} // namespace
