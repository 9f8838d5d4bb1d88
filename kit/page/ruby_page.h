// A page a reader can read: a text with each reading above its character, in HTML ruby, as a
// standalone UTF-8 page (no scripts, no outside resources), written from the text as a lookup
// annotated it.
#pragma once

#include "lookup/annotated_text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// The names the page shows for where its text and readings come from.
// The fonts the page names for its text, in order: Noto CJK, then fonts that draw the
// supplementary planes' characters: 全字庫正楷體 (TW-Kai, whose extension B and plus parts are
// families of their own), Hanazono Mincho and BabelStone Han.
inline constexpr std::string_view kPageFonts[] = {
    "Noto Serif CJK TC", "Noto Sans CJK TC", "TW-Kai",   "TW-Kai-Ext-B",
    "TW-Kai-Plus",       "HanaMinA",         "HanaMinB", "BabelStone Han"};

struct RubySources {
  std::string_view text;
  std::string_view dictionary;
  std::vector<std::string> added = {}; // sources added on top of the dictionary's
  std::string_view also = {};          // the second source, whose readings stand below
  std::optional<Accent> also_accent = {};
};

// The page of the text's lines, one paragraph a line.
std::string ruby_page(const AnnotatedText& text, const RubySources& sources);

} // namespace kit
