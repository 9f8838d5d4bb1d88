// Reading a table's rows, field by field. A quote inside an unquoted field, or text after a
// closing quote, is kept as it stands: spreadsheet programs never write them, and a person's
// table is read as it was meant rather than refused.
#include "tables/table.h"

#include "text/user_file.h"

#include <algorithm>

namespace kit {

Quoting quoting_of_tab_separated(std::string_view bytes) {
  TableReader quoted(bytes, '\t', Quoting::quoted_fields);
  TableRow row;
  while (quoted.next(row)) {
  }
  return quoted.unclosed_quote_line() == 0 && quoted.closed_plainly() ? Quoting::quoted_fields
                                                                      : Quoting::none;
}

std::string_view trimmed_field(std::string_view field) {
  std::size_t start = field.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos)
    return {};
  return field.substr(start, field.find_last_not_of(" \t\r\n") - start + 1);
}

TableReader::TableReader(std::string_view text, char separator, Quoting quoting)
    : rest_(text), separator_(separator), quoting_(quoting), line_start_(rest_) {}

namespace {

// The column, in characters from 1, of the byte that `rest` starts at, in the line that
// `line_start` starts.
int column_of(std::string_view line_start, std::string_view rest) {
  std::string_view before = line_start.substr(0, line_start.size() - rest.size());
  return 1 + static_cast<int>(std::count_if(before.begin(), before.end(), [](char byte) {
           return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
         }));
}

} // namespace

bool TableReader::next(TableRow& row) {
  if (rest_.empty())
    return false;
  row.line = line_;
  row.record = ++records_;
  row.fields.assign(1, std::string());
  quotes_ = {};
  auto stray_quote = [&] {
    if (quotes_.stray_line == 0 && quoting_ == Quoting::quoted_fields) {
      quotes_.stray_line = line_;
      // The quote was taken already: its column is one before the rest.
      quotes_.stray_column = column_of(line_start_, rest_) - 1;
    }
  };
  bool quoted = false;
  int quote_line = 0;
  auto close_quote = [&] {
    quoted = false;
    if (line_ - quote_line + 1 > quotes_.longest_lines) {
      quotes_.longest_line = quote_line;
      quotes_.longest_lines = line_ - quote_line + 1;
    }
    // A field closed plainly ends at its closing quote.
    if (!rest_.empty() && rest_.front() != separator_ && line_end_at(rest_, 0) == 0) {
      closed_plainly_ = false;
      stray_quote();
    }
  };
  while (!rest_.empty()) {
    std::string& field = row.fields.back();
    if (std::size_t line_end = line_end_at(rest_, 0); line_end > 0) {
      ++line_;
      rest_.remove_prefix(line_end);
      line_start_ = rest_;
      if (quoted) {
        // A line end inside a quoted field is the field's: a line feed, however the file
        // ends its lines.
        field += '\n';
        continue;
      }
      return true;
    }
    char c = rest_.front();
    rest_.remove_prefix(1);
    if (quoted) {
      if (c == '"' && rest_.starts_with('"')) {
        field += '"';
        rest_.remove_prefix(1);
      } else if (c == '"') {
        close_quote();
      } else {
        field += c;
      }
    } else if (c == '"' && field.empty() && quoting_ == Quoting::quoted_fields) {
      quoted = true;
      quote_line = line_;
    } else if (c == separator_) {
      row.fields.emplace_back();
    } else {
      if (c == '"')
        stray_quote();
      field += c;
    }
  }
  if (quoted)
    unclosed_quote_line_ = quote_line;
  return true;
}

} // namespace kit
