// Where the kit is built without fontconfig (Windows): it cannot tell which fonts draw what.
#include "page/font_coverage.h"

namespace kit {

namespace {

class UnknownCoverage final : public FontCoverage {
public:
  FontAnswer undrawn(std::span<const char32_t>) override { return std::monostate{}; }
};

} // namespace

std::unique_ptr<FontCoverage> font_coverage(std::span<const std::string_view>) {
  return std::make_unique<UnknownCoverage>();
}

} // namespace kit
