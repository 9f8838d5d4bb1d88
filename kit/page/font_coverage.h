// Whether the fonts a page names draw its characters: asked of the system's font configuration
// (fontconfig) where the kit is built with it; elsewhere the kit cannot tell, and says nothing.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kit {

// Why the fonts could not be read: the page is made all the same, unchecked against them.
struct FontsUnread {
  std::string why;
};

// What the fonts say of a list of characters: those that no font of the families draws, in the
// list's order; nothing (std::monostate) where the kit cannot tell; or why it could not read them.
using FontAnswer = std::variant<std::monostate, std::vector<char32_t>, FontsUnread>;

class FontCoverage {
public:
  virtual ~FontCoverage() = default;
  // Asked once.
  virtual FontAnswer undrawn(std::span<const char32_t> characters) = 0;
};

// The coverage of the families' fonts. Reading the font configuration takes a while, so it starts
// at once, beside the work that comes before the question, where the kit can. Called before the
// kit starts a thread: with fontconfig the fonts are read by a process of their own, forked here,
// so that nothing fontconfig does, even under a small memory limit, can end the kit's run.
std::unique_ptr<FontCoverage> font_coverage(std::span<const std::string_view> families);

} // namespace kit
