// Whether the fonts a page names draw its characters: asked of the system's font configuration
// (fontconfig) where the kit is built with it; elsewhere the kit cannot tell, and says nothing.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kit {

// The characters of the list that no font of the families draws, in the list's order; nothing
// where the kit cannot tell.
std::optional<std::vector<char32_t>> undrawn_characters(std::span<const char32_t> characters,
                                                        std::span<const std::string_view> families);

} // namespace kit
