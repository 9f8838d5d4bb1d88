// Tones in digits and in marks, with the sandhi, as the Ministry writes them.
#include "hakka/tones.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The examples of the Ministry of Education's romanisation (客家語拼音方案, 2012) and of its
// Hakka dictionary's transcription notes (標音原則).
TEST(Tones, MarksAndSandhiAsTheMinistryWritesThem) {
  using kit::Accent;
  // One word and the two spellings expected of it: the same syllables and spoken tones are written
  // once in digits and once in marks, so a case where only one differs points to the writing, not
  // the sandhi.
  struct Case {
    Accent accent;
    // UTF-32, so that each element is one character and lines up by index with its syllable; 客家人
    // is three elements for three syllables.
    std::u32string characters;
    std::vector<std::string> syllables;
    std::string digits; // with the sandhi
    std::string marks;  // with the sandhi, in marks
  };
  // 天光 stands here under two accents with the same syllables: Sixian changes tien24 to 11, South
  // Sixian leaves it, though both use the same marks.
  const Case cases[] = {
      {Accent::sixian,
       U"客家人",
       {"hag2", "ga24", "ngin11"},
       "hag2 ga24 ngin11",
       "hag\u02CB ga\u02CA ngin\u02C7"},
      {Accent::hailu,
       U"開嘴大獅",
       {"koi53", "zhoi11", "tai33", "sii53"},
       "koi53 zhoi11 tai33 sii53",
       "koi\u02CB zhoi\u02C7 tai\u207A sii\u02CB"},
      {Accent::sixian, U"天光", {"tien24", "gong24"}, "tien24-11 gong24", "tien\u02C7 gong\u02CA"},
      {Accent::sixian, U"添飯", {"tiam24", "fan55"}, "tiam24-11 fan55", "tiam\u02C7 fan"},
      {Accent::sixian, U"遷入", {"qien24", "ngib5"}, "qien24-11 ngib5", "qien\u02C7 ngib"},
      {Accent::sixian, U"棗仔", {"zo31", "e31"}, "zo31 e31-11", "zo\u02CB e\u02C7"},
      {Accent::sixian, U"桌仔", {"zog2", "e31"}, "zog2 e31-11", "zog\u02CB e\u02C7"},
      {Accent::hailu, U"打單", {"da24", "dan53"}, "da24-33 dan53", "da\u207A dan\u02CB"},
      {Accent::hailu, U"目珠", {"mug5", "zhu53"}, "mug5-2 zhu53", "mug\u02CB zhu\u02CB"},
      {Accent::dapu, U"上粉", {"shong33", "fun31"}, "shong33-35 fun31", "shong\u02CA fun\u02C6"},
      // The tones of the other two accents, their syllables placeholders.
      {Accent::raoping,
       U"一二三四五六",
       {"ka11", "ka55", "ka53", "ka24", "kap2", "kap5"},
       "ka11 ka55 ka53 ka24 kap2 kap5",
       "ka\u02C7 ka ka\u02CB ka\u02CA kap\u02CB kap"},
      {Accent::zhaoan,
       U"一二三四五六",
       {"ka11", "ka53", "ka31", "ka55", "kap24", "kap43"},
       "ka11 ka53 ka31 ka55 kap24 kap43",
       "ka\u02C7 ka\u02CB ka\u02C6 ka kap\u02CA kap\u02CB"},
      {Accent::south_sixian,
       U"天光",
       {"tien24", "gong24"},
       "tien24 gong24",
       "tien\u02CA gong\u02CA"},
  };
  for (const Case& c : cases) {
    // One entry a syllable, empty where the tone stays, so the loop below can index it with the
    // syllables' own i.
    std::vector<std::string> spoken = kit::spoken_tones(c.accent, c.characters, c.syllables);
    std::vector<kit::ToneMark> marks = kit::marks_of(c.accent);
    std::string digits, marked;
    for (std::size_t i = 0; i < c.syllables.size(); ++i) {
      digits += (i ? " " : "") + kit::shown_syllable(c.syllables[i], spoken[i], nullptr);
      // For 天 in Sixian, tien24 spoken 11 gives tien24-11 above, without marks, and tienˇ here,
      // the mark of 11 alone.
      marked += (i ? " " : "") + kit::shown_syllable(c.syllables[i], spoken[i], &marks);
    }
    // EXPECT, not ASSERT: a case that fails does not keep the later ones from running.
    EXPECT_EQ(digits, c.digits);
    EXPECT_EQ(marked, c.marks);
  }
  EXPECT_EQ(kit::accent_named("海陸"), Accent::hailu);
  // This name ends with the whole of the next one, 四縣腔音讀, so a match on the ending alone would
  // confuse the two accents.
  EXPECT_EQ(kit::accent_of_column("南四縣腔音讀"), Accent::south_sixian);
  EXPECT_EQ(kit::accent_of_column("四縣腔音讀"), Accent::sixian);
}

} // namespace
