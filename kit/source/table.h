// A table as a spreadsheet program saves it, read a row at a time: comma-separated (RFC 4180) or
// tab-separated, UTF-8. A field in double quotes may hold the separator, line ends and doubled
// quotes; a byte-order mark before the first row is dropped. Rows end in LF, CR LF or a lone CR,
// as a person's file's lines do.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct TableRow {
  int line = 0; // where the row starts, from 1
  std::vector<std::string> fields;
};

class TableReader {
public:
  TableReader(std::string_view bytes, char separator);

  // The next row; false at the end of the table.
  bool next(TableRow& row);
  // The line of a quoted field that the table ended inside, or 0.
  int unclosed_quote_line() const { return unclosed_quote_line_; }

private:
  std::string_view rest_;
  char separator_;
  int line_ = 1;
  int unclosed_quote_line_ = 0;
};

} // namespace kit
