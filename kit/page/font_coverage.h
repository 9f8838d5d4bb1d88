// Whether the fonts a page names draw its characters: asked of the system's font configuration
// (fontconfig) where the kit is built with it; elsewhere the kit cannot tell, and says nothing.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kit {

class FontCoverage {
public:
  virtual ~FontCoverage() = default;
  // The characters of the list that no font of the families draws, in the list's order; nothing
  // where the kit cannot tell.
  virtual std::optional<std::vector<char32_t>> undrawn(std::span<const char32_t> characters) = 0;
};

// The coverage of the families' fonts. Reading the font configuration takes a while, so it starts
// at once, beside the work that comes before the question, where the kit has threads.
std::unique_ptr<FontCoverage> font_coverage(std::span<const std::string_view> families);

} // namespace kit
