// The fonts' coverage, from fontconfig: each family's fonts and the characters each holds, read
// on a thread of their own while the page is made.
#include "page/font_coverage.h"

#include "system/posix_thread.h"

#include <fontconfig/fontconfig.h>
#include <string>
#include <system_error>
#include <thread>

namespace kit {

namespace {

class FontconfigCoverage final : public FontCoverage {
public:
  explicit FontconfigCoverage(std::span<const std::string_view> families)
      : families_(families.begin(), families.end()) {
    try {
      reading_ = start_thread([this] { read(); });
    } catch (const std::system_error&) {
      // Read when asked, then.
    }
  }

  ~FontconfigCoverage() override {
    if (reading_.joinable())
      reading_.join();
    for (FcFontSet* fonts : font_sets_)
      FcFontSetDestroy(fonts);
    if (config_ != nullptr)
      FcConfigDestroy(config_);
  }

  std::optional<std::vector<char32_t>> undrawn(std::span<const char32_t> characters) override {
    if (reading_.joinable())
      reading_.join();
    else if (!read_)
      read();
    if (config_ == nullptr)
      return std::nullopt;
    std::vector<char32_t> undrawn;
    for (char32_t c : characters) {
      bool drawn = false;
      for (FcCharSet* charset : charsets_)
        drawn = drawn || FcCharSetHasChar(charset, c);
      if (!drawn)
        undrawn.push_back(c);
    }
    return undrawn;
  }

private:
  void read() {
    read_ = true;
    config_ = FcInitLoadConfigAndFonts();
    if (config_ == nullptr)
      return;
    for (std::string_view family : families_) {
      FcPattern* pattern = FcPatternCreate();
      std::string name(family);
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
      FcObjectSet* wanted = FcObjectSetBuild(FC_CHARSET, nullptr);
      FcFontSet* fonts = FcFontList(config_, pattern, wanted);
      FcObjectSetDestroy(wanted);
      FcPatternDestroy(pattern);
      if (fonts == nullptr)
        continue;
      font_sets_.push_back(fonts);
      for (int i = 0; i < fonts->nfont; ++i) {
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch)
          charsets_.push_back(charset);
      }
    }
  }

  std::vector<std::string_view> families_;
  // Written by the reading thread, read once it is joined.
  bool read_ = false;
  FcConfig* config_ = nullptr;
  std::vector<FcFontSet*> font_sets_;
  std::vector<FcCharSet*> charsets_; // of the families' fonts, which hold them
  std::thread reading_;
};

} // namespace

std::unique_ptr<FontCoverage> font_coverage(std::span<const std::string_view> families) {
  return std::make_unique<FontconfigCoverage>(families);
}

} // namespace kit
