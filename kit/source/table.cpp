// Reading a table's rows, field by field. A quote inside an unquoted field, or text after a
// closing quote, is kept as it stands: spreadsheet programs never write them, and a person's
// table is read as it was meant rather than refused.
#include "source/table.h"

namespace kit {

TableReader::TableReader(std::string_view bytes, char separator)
    : rest_(bytes), separator_(separator) {
  if (rest_.starts_with("\xEF\xBB\xBF"))
    rest_.remove_prefix(3);
}

bool TableReader::next(TableRow& row) {
  if (rest_.empty())
    return false;
  row.line = line_;
  row.fields.assign(1, std::string());
  bool quoted = false;
  int quote_line = 0;
  while (!rest_.empty()) {
    char c = rest_.front();
    rest_.remove_prefix(1);
    std::string& field = row.fields.back();
    if (quoted) {
      if (c == '"' && rest_.starts_with('"')) {
        field += '"';
        rest_.remove_prefix(1);
      } else if (c == '"') {
        quoted = false;
      } else {
        line_ += c == '\n';
        field += c;
      }
    } else if (c == '"' && field.empty()) {
      quoted = true;
      quote_line = line_;
    } else if (c == separator_) {
      row.fields.emplace_back();
    } else if (c == '\n' || (c == '\r' && rest_.starts_with('\n'))) {
      if (c == '\r')
        rest_.remove_prefix(1);
      ++line_;
      return true;
    } else {
      field += c;
    }
  }
  if (quoted)
    unclosed_quote_line_ = quote_line;
  return true;
}

} // namespace kit
