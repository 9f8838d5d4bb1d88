// Messages on standard error.
#include "report.h"

#include <cstdio>
#include <string>

namespace kit {

void Report::say(const Place& place, std::string_view kind, std::string_view text) {
  std::string line(place.file.empty() ? std::string_view("tarnavelo-kit") : place.file);
  if (place.line > 0) {
    line += ':' + std::to_string(place.line);
    if (place.column > 0)
      line += ':' + std::to_string(place.column);
  }
  line += ": ";
  line += kind;
  line += text;
  line += '\n';
  if (kept_ != nullptr)
    *kept_ += line;
  else
    std::fwrite(line.data(), 1, line.size(), stderr);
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
  // The count is taken while the arguments are evaluated, before error() adds this closing
  // message, so after two errors it says "2 mistakes" and errors() then returns 3.
  report.error({input}, counted(report.errors(), "mistake") + "; " + std::string(output) +
                            " not written" + std::string(hint));
}

std::string hex_bytes(std::string_view bytes) {
  std::string text;
  for (char byte : bytes) {
    char two[4];
    // The cast through unsigned char keeps a byte such as 0xE6 from being sign-extended to
    // FFFFFFE6 where char is signed. The longest piece, a space and two digits, fills the four
    // bytes with its terminator.
    std::snprintf(two, sizeof two, "%s%02X", text.empty() ? "" : " ",
                  static_cast<unsigned>(static_cast<unsigned char>(byte)));
    text += two;
  }
  return text;
}

std::string counted(int count, std::string_view thing) {
  std::string text = std::to_string(count) + ' ';
  text += thing;
  if (count != 1)
    text += 's';
  return text;
}

} // namespace kit
