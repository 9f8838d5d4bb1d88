// Writing a source back: what was read, in either form, with its readings' usages. Every reading
// here is a placeholder unless named.
#include "messages/report.h"
#include "parsed_source.h"
#include "source/dictionary_source.h"
#include "source/source_parser.h"
#include "source/source_writer.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using tests::parsed;
using tests::parsed_cleanly;
using tests::Usage;
using tests::usages_of;

TEST(DictionarySource, WritesBackWhatItReads) {
  const std::string text = "# The dictionary t-grid1.dat\n"
                           "a1      阿<A140><2020><A2A4>═\n"
                           "zero0\n"
                           "ngai2   涯我我\n"
                           "ngai2   我\n"
                           "eightle8 碁\n"
                           "trailer = -12\n";
  kit::DictionarySource source = parsed(text, true);
  ASSERT_EQ(source.groups.size(), 5u);
  EXPECT_EQ(source.groups[0].cells.size(), 5u); // ═ is F9F9, <A2A4> its other code
  EXPECT_EQ(source.groups[0].cells[1].view(), "\xA1\x40");
  EXPECT_EQ(source.trailer, -12);
  EXPECT_EQ(
      kit::format_source(source, "The dictionary t-grid1.dat", kit::SourceForm::syllable_lines),
      text);
}

// Readings in placeholders (xxx) but for 𠊎 ngai11, as the Ministry of Education's Hakka
// dictionary gives it in Sixian.
TEST(DictionarySource, WritesEntriesAndWordsBackInEitherForm) {
  const std::string text = "# made\n"
                           "阿: a1 xxx2\n"
                           "𠊎: ngai11 xxx3\n"
                           "好: xxx2\n"
                           "阿好: a1 xxx2\n";
  kit::DictionarySource source = parsed(text);
  EXPECT_EQ(kit::format_source(source, "made", kit::SourceForm::entries), text);
  std::string lines = kit::format_source(source, "made", kit::SourceForm::syllable_lines);
  EXPECT_EQ(lines, "# made\n"
                   "a1      阿\n"
                   "xxx2    阿好\n"
                   "𠊎: ngai11 xxx3\n"
                   "阿好: a1 xxx2\n");
  // Each character keeps its readings' order; the characters come in the order of the lines.
  EXPECT_EQ(kit::format_source(parsed(lines), "made", kit::SourceForm::entries), "# made\n"
                                                                                 "阿: a1 xxx2\n"
                                                                                 "好: xxx2\n"
                                                                                 "𠊎: ngai11 xxx3\n"
                                                                                 "阿好: a1 xxx2\n");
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
  kit::DictionarySource read = parsed_cleanly(text);
  // An empty part or example, which no line can hold, is left out.
  source.usages.back() = {U"會", {"kb2"}, {"名"}, {}};
  EXPECT_EQ(usages_of(read), usages_of(source));
  EXPECT_EQ(read.origin, source.origin);
  EXPECT_EQ(read.licence, source.licence);
  EXPECT_EQ(kit::format_source(read, "made", kit::SourceForm::entries), text);
}

} // namespace
