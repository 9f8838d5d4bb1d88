// Where the kit is built without fontconfig (Windows): it cannot tell which fonts draw what.
#include "page/font_coverage.h"

namespace kit {

std::optional<std::vector<char32_t>> undrawn_characters(std::span<const char32_t>,
                                                        std::span<const std::string_view>) {
  return std::nullopt;
}

} // namespace kit
