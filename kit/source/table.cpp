// Reading a table's rows, field by field. A quote inside an unquoted field, or text after a
// closing quote, is kept as it stands: spreadsheet programs never write them, and a person's
// table is read as it was meant rather than refused.
#include "source/table.h"

#include "text/person_file.h"

namespace kit {

Quoting quoting_of_tab_separated(std::string_view bytes) {
  TableReader quoted(bytes, '\t', Quoting::quoted_fields);
  TableRow row;
  while (quoted.next(row)) {
  }
  return quoted.unclosed_quote_line() == 0 && quoted.closed_plainly() ? Quoting::quoted_fields
                                                                      : Quoting::none;
}

TableReader::TableReader(std::string_view bytes, char separator, Quoting quoting)
    : rest_(without_byte_order_mark(bytes)), separator_(separator), quoting_(quoting) {}

bool TableReader::next(TableRow& row) {
  if (rest_.empty())
    return false;
  row.line = line_;
  row.fields.assign(1, std::string());
  row.longest_quote_line = row.longest_quote_lines = 0;
  bool quoted = false;
  int quote_line = 0;
  auto close_quote = [&] {
    quoted = false;
    if (line_ - quote_line + 1 > row.longest_quote_lines) {
      row.longest_quote_line = quote_line;
      row.longest_quote_lines = line_ - quote_line + 1;
    }
    // A field closed plainly ends at its closing quote.
    if (!rest_.empty() && rest_.front() != separator_ && line_end_at(rest_, 0) == 0)
      closed_plainly_ = false;
  };
  while (!rest_.empty()) {
    std::string& field = row.fields.back();
    if (std::size_t line_end = line_end_at(rest_, 0); line_end > 0) {
      ++line_;
      if (quoted) {
        // A line end inside a quoted field is the field's, as it stands.
        field += rest_.substr(0, line_end);
        rest_.remove_prefix(line_end);
        continue;
      }
      rest_.remove_prefix(line_end);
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
      field += c;
    }
  }
  if (quoted)
    unclosed_quote_line_ = quote_line;
  return true;
}

} // namespace kit
