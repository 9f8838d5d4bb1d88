// Messages on standard error.
#include "system/terminal.h"

#include "text/characters.h"
#include "text/utf8.h"

#include <cstdio>

namespace kit {

namespace {

// A character a terminal shows as nothing, or as a line's end, behind which a name or a text could
// hide what it is: the soft hyphen, the zero-width space and joiners, the line and paragraph
// separators, the word joiner and invisible operators, the byte order mark, the tag characters.
bool is_invisible(char32_t c) {
  return c == 0x00AD || c == 0x180E || (c >= 0x200B && c <= 0x200D) || c == 0x2028 || c == 0x2029 ||
         (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF || (c >= 0xE0000 && c <= 0xE007F);
}

class StandardError final : public MessageSink {
public:
  void take(const Message& message) override {
    const std::string shown = terminal_safe(message_line(message));
    std::fwrite(shown.data(), 1, shown.size(), stderr);
  }
};

} // namespace

std::string terminal_safe(std::string_view text) {
  std::string safe;
  safe.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    utf8::Decoded decoded = utf8::decode(text, at);
    const char32_t c = decoded.code_point;
    char escape[16];
    if (decoded.valid && c == '\n') {
      safe += '\n';
    } else if (!decoded.valid || (c < 0x80 && is_control(c))) {
      for (std::size_t i = 0; i < decoded.length; ++i) {
        std::snprintf(escape, sizeof escape, "\\x%02x",
                      static_cast<unsigned>(static_cast<unsigned char>(text[at + i])));
        safe += escape;
      }
    } else if (is_control(c) || is_bidirectional_control(c) || is_invisible(c)) {
      std::snprintf(escape, sizeof escape, c > 0xFFFF ? "\\U%08x" : "\\u%04x",
                    static_cast<unsigned>(c));
      safe += escape;
    } else {
      safe += text.substr(at, decoded.length);
    }
    at += decoded.length;
  }
  return safe;
}

MessageSink& standard_error() {
  static StandardError sink;
  return sink;
}

} // namespace kit
