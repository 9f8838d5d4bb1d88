// The legend under a page.
#include "hakka/tones.h"
#include "page/legend.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// The legend under a page: which accent stands where, each accent's marks in the order of its
// tones (Dapu's, whose sources name no accent below, by a source's name), and how a changed tone
// is written in digits and in marks; nothing it need not say.
TEST(Legend, SaysWhereEachAccentStandsItsMarksAndHowAChangedToneIsWritten) {
  using kit::Accent;
  using kit::PageLanguage;
  const kit::LegendSide sixian{Accent::sixian, "s.txt", kit::marks_of(Accent::sixian)};
  const kit::LegendSide dapu{Accent::dapu, "d.txt", kit::marks_of(Accent::dapu)};
  const kit::LegendSide unnamed{std::nullopt, "mine.txt"};
  struct Case {
    kit::LegendOf legend;
    PageLanguage language;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{sixian, std::nullopt, false, false}, PageLanguage::chinese, {}},
      {{sixian, std::nullopt, false, true},
       PageLanguage::chinese,
       {"四縣腔聲調：ˊ 24、ˇ 11、ˋ 31、55 不標、ˋ 2、5 不標、ˆ 53"}},
      {{dapu, unnamed, true, true},
       PageLanguage::chinese,
       {"字上方是大埔腔讀音，下方是mine.txt讀音。",
        "大埔腔聲調：⁺ 33、ˊ 35、ˇ 113、ˆ 31、ˋ 53、ˆ 21、ˋ 54",
        "變調：詞裡聲調會變的字只標照讀的聲調；本調用數字寫成「本調-"
        "變調」，在字的提示和段落下的小字裡。"}},
      {{sixian, dapu, true, false},
       PageLanguage::english,
       {"Above the characters, the readings of Sixian (四縣); below them, of Dapu (大埔).",
        "Tone sandhi: in a word, a syllable whose tone changes is written citation tone-spoken "
        "tone; read the spoken one."}},
      {{unnamed, sixian, false, true},
       PageLanguage::english,
       {"Above the characters, the readings of mine.txt; below them, of Sixian (四縣).",
        "Sixian (四縣) tones: ˊ 24, ˇ 11, ˋ 31, 55 no mark, ˋ 2, 5 no mark, ˆ 53"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kit::legend_lines(c.legend, c.language), c.lines);
}

} // namespace
