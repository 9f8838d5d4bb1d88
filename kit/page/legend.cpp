// The legend's words, in Chinese with the standard terms (聲調, 變調) and in English.
#include "page/legend.h"

namespace kit {

namespace {

// A side without an accent is named by its source string exactly as given, so a file name can end
// up in the legend's lines. They are plain text, and the page writer escapes them when it writes
// them out.
std::string side_named(const LegendSide& side, PageLanguage language) {
  return side.accent ? accent_on_the_page(*side.accent, language) : side.source;
}

// The tones in the order of the accent's marks: ˊ 24、ˇ 11、55 不標.
std::string tones_line(const LegendSide& side, PageLanguage language) {
  const bool chinese = language == PageLanguage::chinese;
  std::string line = side_named(side, language) + (chinese ? "聲調：" : " tones: ");
  for (std::size_t i = 0; i < side.marks.size(); ++i) {
    if (i > 0)
      line += chinese ? "、" : ", ";
    const ToneMark& mark = side.marks[i];
    // A tone without a mark puts its number first, since there is nothing to show before it: an
    // empty mark with 55 gives "55 no mark", while ˊ with 24 gives "ˊ 24". Two tones may share one
    // mark, as Sixian's 31 and 2 do, and each keeps its own entry.
    line += mark.mark.empty() ? mark.tone + (chinese ? " 不標" : " no mark")
                              : mark.mark + " " + mark.tone;
  }
  return line;
}

} // namespace

std::string accent_on_the_page(Accent accent, PageLanguage language) {
  if (language == PageLanguage::chinese)
    return std::string(accent_chinese_name(accent)) + "腔";
  std::string name(accent_name(accent));
  // Plain ASCII arithmetic, so the accent's name must not be empty and must start with a lowercase
  // letter: 's' becomes 'S'.
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name + " (" + std::string(accent_chinese_name(accent)) + ")";
}

// The lines come in a fixed order: where the sides stand, their marks, then the changed tones.
// With one side and both flags off the result is empty, and the page then leaves out the legend's
// block.
std::vector<std::string> legend_lines(const LegendOf& legend, PageLanguage language) {
  const bool chinese = language == PageLanguage::chinese;
  std::vector<std::string> lines;
  if (legend.below)
    lines.push_back(chinese ? "字上方是" + side_named(legend.above, language) + "讀音，下方是" +
                                  side_named(*legend.below, language) + "讀音。"
                            : "Above the characters, the readings of " +
                                  side_named(legend.above, language) + "; below them, of " +
                                  side_named(*legend.below, language) + ".");
  if (legend.marks) {
    // The null pointer stands for an absent lower side. A side whose marks are empty gets no line,
    // even when `marks` is set.
    for (const LegendSide* side : {&legend.above, legend.below ? &*legend.below : nullptr}) {
      if (side != nullptr && !side->marks.empty())
        lines.push_back(tones_line(*side, language));
    }
  }
  // The wording turns on whether the lower side has marks, not on whether it exists: Dapu above an
  // unnamed source without marks takes the second text.
  if (legend.sandhi) {
    // Each line made in place: a temporary moved in draws a false -Wstringop-overread from GCC 12
    // once the whole program's link inlines this.
    if (!legend.marks)
      lines.emplace_back(chinese ? "變調：詞裡聲調會變的字寫成「本調-變調」，照變調讀。"
                                 : "Tone sandhi: in a word, a syllable whose tone changes is "
                                   "written citation tone-spoken tone; read the spoken one.");
    else if (!legend.below || legend.below->marks.empty())
      lines.emplace_back(chinese
                             ? "變調：詞裡聲調會變的字只標照讀的聲調；本調用數字寫成"
                               "「本調-變調」，在字的提示和段落下的小字裡。"
                             : "Tone sandhi: in a word, a syllable whose tone changes bears the "
                               "mark of the tone it is read in; its citation tone, in digits "
                               "(citation-spoken), is in its title and in the small type after "
                               "its paragraph.");
    else
      lines.emplace_back(chinese
                             ? "變調：詞裡聲調會變的字只標照讀的聲調；本調用數字寫成"
                               "「本調-變調」，在字的提示和段落下的小字裡，下方讀音的本調在"
                               "讀音的提示裡。"
                             : "Tone sandhi: in a word, a syllable whose tone changes bears the "
                               "mark of the tone it is read in; its citation tone, in digits "
                               "(citation-spoken), is in its title and in the small type after "
                               "its paragraph, and that of a reading below in the reading's "
                               "title.");
  }
  return lines;
}

} // namespace kit
