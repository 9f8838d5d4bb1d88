// Messages on standard error.
#include "messages/report.h"

#include "text/characters.h"
#include "text/utf8.h"

#include <cstdio>
#include <string>

namespace kit {

namespace {

std::string place_text(const Place& place) {
  std::string text(place.file.empty() ? std::string_view("tarnavelo-kit") : place.file);
  if (place.line > 0) {
    text += ':' + std::to_string(place.line);
    if (place.column > 0)
      text += ':' + std::to_string(place.column);
  }
  return text;
}

// A character a terminal shows as nothing, or as a line's end, behind which a name or a text could
// hide what it is: the soft hyphen, the zero-width space and joiners, the line and paragraph
// separators, the word joiner and invisible operators, the byte order mark, the tag characters.
bool is_invisible(char32_t c) {
  return c == 0x00AD || c == 0x180E || (c >= 0x200B && c <= 0x200D) || c == 0x2028 || c == 0x2029 ||
         (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF || (c >= 0xE0000 && c <= 0xE007F);
}

} // namespace

Report::~Report() { say_unshown(); }

void Report::write(const std::string& line) {
  if (kept_ != nullptr) {
    *kept_ += line;
    return;
  }
  std::string shown = terminal_safe(line);
  std::fwrite(shown.data(), 1, shown.size(), stderr);
}

void Report::say(const Place& place, std::string_view kind, std::string_view text) {
  if (!showing()) {
    tally_unshown(place, 1);
    return;
  }
  ++shown_;
  write(place_text(place) + ": " + std::string(kind) + std::string(text) + '\n');
}

void Report::count_unshown(const Place& place, long long count, bool notes) {
  if (count <= 0)
    return;
  tally_unshown(place, count);
  if (!notes)
    errors_ += count;
}

void Report::tally_unshown(const Place& place, long long count) {
  if (unshown_ == 0)
    unshown_file_ = place_text({place.file});
  unshown_ += count;
}

void Report::say_unshown() {
  if (unshown_ == 0)
    return;
  write(unshown_file_ + ": " + counted(unshown_, "more message") + " not shown\n");
  unshown_ = 0;
}

void Report::conclusion(const Place& place, std::string_view text) {
  say_unshown();
  ++errors_;
  write(place_text(place) + ": " + std::string(text) + '\n');
}

void Report::error(const Place& place, std::string_view text) {
  ++errors_;
  say(place, "", text);
}

void Report::warning(const Place& place, std::string_view text) {
  ++warnings_;
  say(place, "warning: ", text);
}

void Report::note(const Place& place, std::string_view text) { say(place, "note: ", text); }

void report_nothing_written(Report& report, std::string_view input, std::string_view output,
                            std::string_view hint) {
  report.conclusion({input}, counted(report.errors(), "mistake") + "; " + std::string(output) +
                                 " not written" + std::string(hint));
}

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

std::string hex_bytes(std::string_view bytes) {
  std::string text;
  for (char byte : bytes) {
    char two[4];
    std::snprintf(two, sizeof two, "%s%02X", text.empty() ? "" : " ",
                  static_cast<unsigned>(static_cast<unsigned char>(byte)));
    text += two;
  }
  return text;
}

std::string counted(long long count, std::string_view thing) {
  std::string text = std::to_string(count) + ' ';
  text += thing;
  if (count != 1)
    text += 's';
  return text;
}

} // namespace kit
