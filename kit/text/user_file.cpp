// The rules of a user's file, in one place.
#include "text/user_file.h"

#include <cstring>

namespace kit {

// The view given back points into `bytes`, so the caller's buffer must outlive it. An empty file
// gives an empty text, not nothing, so a caller tests the optional and not the size. Neither FE
// nor FF occurs in UTF-8, so the test refuses no file that is valid UTF-8.
std::optional<std::string_view> user_text(std::string_view bytes, std::string_view path,
                                          std::string_view what, Report& report,
                                          std::string_view save_as) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    report.error({path, 1, 1}, "the " + std::string(what) + " is saved as UTF-16; save it as " +
                                   std::string(save_as));
    return std::nullopt;
  }
  return without_byte_order_mark(bytes);
}

std::string_view without_byte_order_mark(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF"))
    bytes.remove_prefix(3);
  return bytes;
}

std::size_t line_end_at(std::string_view text, std::size_t at) {
  if (at >= text.size())
    return 0;
  if (text[at] == '\n')
    return 1;
  if (text[at] != '\r')
    return 0;
  // A carriage return that is the last byte counts as a whole line end. A caller holding only part
  // of a file must therefore read on before asking, or a CR LF cut in two would count as two line
  // ends.
  return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

std::size_t find_line_end(std::string_view text, std::size_t from) {
  // Two searches of one byte each, which the C library makes many bytes at a time: the line
  // feed, then a carriage return before it. find_first_of makes a call for each byte.
  if (from >= text.size())
    return std::string_view::npos;
  const char* start = text.data() + from;
  const auto* line_feed = static_cast<const char*>(std::memchr(start, '\n', text.size() - from));
  // Only the bytes before the line feed are searched for a carriage return: in "a\rb\nc" the line
  // feed is at 3, and the return found at 1 wins. In CR LF the return is found too, so the end
  // starts there and line_end_at sees both bytes.
  const std::size_t before =
      line_feed != nullptr ? static_cast<std::size_t>(line_feed - start) : text.size() - from;
  if (const auto* carriage_return = static_cast<const char*>(std::memchr(start, '\r', before)))
    return from + static_cast<std::size_t>(carriage_return - start);
  return line_feed != nullptr ? from + before : std::string_view::npos;
}

std::string_view take_line(std::string_view& text) {
  std::size_t end = find_line_end(text);
  if (end == std::string_view::npos)
    end = text.size();
  std::string_view line = text.substr(0, end);
  // With no line end left, `end` is the size and line_end_at gives 0, so `text` becomes empty. An
  // empty `text` gives an empty line again, so the caller's loop must stop on `text`, not on the
  // line.
  text.remove_prefix(end + line_end_at(text, end));
  return line;
}

std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  for (;;) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos)
      return words;
    line.remove_prefix(start);
    const std::size_t end = line.find_first_of(" \t");
    words.push_back(line.substr(0, end));
    // Here npos must become the size, since remove_prefix, unlike substr, does not cut a count
    // that is too large.
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
  }
}

std::string bytes_not_in(std::string_view bytes, std::string_view encoding) {
  return (bytes.size() == 1 ? "byte " : "bytes ") + hex_bytes(bytes) +
         (bytes.size() == 1 ? " is not " : " are not ") + std::string(encoding);
}

} // namespace kit
