// The legend under a page's text: which accent's readings stand above the characters and which
// below, what each tone mark stands for, and how a changed tone is written, in the page's
// language, a line each.
#pragma once

#include "hakka/tones.h"
#include "page/page_language.h"

#include <optional>
#include <string>
#include <vector>

namespace kit {

// The readings of one side of the characters.
struct LegendSide {
  std::optional<Accent> accent;
  std::string source;               // its name, which names the side where no accent does
  std::vector<ToneMark> marks = {}; // where the page writes the tones as marks
};

struct LegendOf {
  LegendSide above;
  std::optional<LegendSide> below;
  bool sandhi = false;
  bool marks = false; // the tones written as marks, a changed one then as the spoken tone's
};

// The legend's lines, as text (not markup).
std::vector<std::string> legend_lines(const LegendOf& legend, PageLanguage language);

// How the page names an accent: 四縣腔, or Sixian (四縣).
std::string accent_on_the_page(Accent accent, PageLanguage language);

} // namespace kit
