// The fonts' coverage, from fontconfig: each family's fonts and the characters each holds.
#include "page/font_coverage.h"

#include <fontconfig/fontconfig.h>
#include <string>

namespace kit {

std::optional<std::vector<char32_t>>
undrawn_characters(std::span<const char32_t> characters,
                   std::span<const std::string_view> families) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr)
    return std::nullopt;
  std::vector<FcCharSet*> charsets;
  std::vector<FcFontSet*> font_sets;
  for (std::string_view family : families) {
    FcPattern* pattern = FcPatternCreate();
    std::string name(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcObjectSet* wanted = FcObjectSetBuild(FC_CHARSET, nullptr);
    FcFontSet* fonts = FcFontList(config, pattern, wanted);
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(pattern);
    if (fonts == nullptr)
      continue;
    font_sets.push_back(fonts);
    for (int i = 0; i < fonts->nfont; ++i) {
      FcCharSet* charset = nullptr;
      if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch)
        charsets.push_back(charset);
    }
  }
  std::vector<char32_t> undrawn;
  for (char32_t c : characters) {
    bool drawn = false;
    for (FcCharSet* charset : charsets)
      drawn = drawn || FcCharSetHasChar(charset, c);
    if (!drawn)
      undrawn.push_back(c);
  }
  for (FcFontSet* fonts : font_sets)
    FcFontSetDestroy(fonts);
  FcConfigDestroy(config);
  return undrawn;
}

} // namespace kit
