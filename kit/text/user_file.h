// A file a person wrote: a dictionary source, a text, a table. Each is UTF-8, with or without a
// byte order mark; one saved as UTF-16 is refused, once, with what to do; its lines end in LF,
// CR LF or a lone CR, as any editor writes them; bytes that are not UTF-8 are taken as the
// longest broken sequences they hold (maximal subparts), each one mistake.
#pragma once

#include "messages/report.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// The file's text, without its byte order mark; nothing after the mistake of a file saved as
// UTF-16, said at its start as "the WHAT is saved as UTF-16; save it as SAVE_AS".
std::optional<std::string_view> user_text(std::string_view bytes, std::string_view path,
                                          std::string_view what, Report& report,
                                          std::string_view save_as = "UTF-8");

// The bytes without a UTF-8 byte order mark at their start.
std::string_view without_byte_order_mark(std::string_view bytes);

// The length of the line end at `at`: 2 for CR LF, 1 for a line feed or a lone carriage return, 0
// where no line ends.
std::size_t line_end_at(std::string_view text, std::size_t at);
// Where the first line end at or after `from` starts (a line feed or a carriage return), or npos.
std::size_t find_line_end(std::string_view text, std::size_t from = 0);

// Takes the next line from `text`, without its line end.
std::string_view take_line(std::string_view& text);
// The words of a line: its runs of characters between blanks and tabs.
std::vector<std::string_view> words_of(std::string_view line);

// What a mistake says of bytes that are not characters of the encoding: "bytes E2 98 are not
// UTF-8", "byte FF is not UTF-8".
std::string bytes_not_in(std::string_view bytes, std::string_view encoding);

} // namespace kit
