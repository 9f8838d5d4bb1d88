// The punctuation that a line keeps with its neighbour: what closes never starts a line, what
// opens never ends one. The sets are Unicode's line-breaking classes of the kind (close
// punctuation and parentheses, exclamation and interrogation, infix separators, non-starters and
// inseparables; open punctuation) as a Chinese text uses them, with their full-width and small
// forms, and the quotation marks, which in Chinese open and close as their shapes say.
#pragma once

#include <string_view>

namespace kit {

inline constexpr std::u32string_view kClosingPunctuation =
    U"!),.:;?]}’”‥…‼⁇⁈⁉、。〉》」』】〕〗〙〛〞〟・﹐﹑﹒﹔﹕﹖﹗﹚﹜﹞！），．：；？］｝｠｡｣､･";
inline constexpr std::u32string_view kOpeningPunctuation =
    U"([{‘“〈《「『【〔〖〘〚〝﹙﹛﹝（［｛｟｢";

inline bool is_closing_punctuation(char32_t c) {
  return kClosingPunctuation.find(c) != std::u32string_view::npos;
}

inline bool is_opening_punctuation(char32_t c) {
  return kOpeningPunctuation.find(c) != std::u32string_view::npos;
}

} // namespace kit
