// Splitting a file's bytes by the program's line rules.
#include "text/program_lines.h"

#include "tarnavelo_formats.h"

namespace kit {

// Drops everything from the first end-of-data byte on, then splits at line feeds: "a\r\nb" gives a
// and b, and a final line feed adds no empty line. The lines are views into the caller's bytes.
std::vector<std::string_view> split_lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  bytes = bytes.substr(0, bytes.find(tarnavelo::kEndOfData));
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    lines.push_back(line);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  return lines;
}

} // namespace kit
