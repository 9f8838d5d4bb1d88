// A table as a spreadsheet program saves it, read a row at a time: comma-separated (RFC 4180) or
// tab-separated, UTF-8. With quoting, a field in double quotes may hold the separator, line ends
// and doubled quotes (a line end in it is a line feed); without it, as in a tab-separated table
// that was not exported with quotes, a quote is a character like any other. The text is read as
// a user's file (user_file.h), whose reader has dropped its byte order mark. Rows end in LF,
// CR LF or a lone CR, as a user's file's lines do.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kit {

enum class Quoting { quoted_fields, none };

// The quoting of a tab-separated table: quoted fields where the table plainly was exported so,
// every field that opens with a quote closing with one just before its tab or line end; else
// none, since tab-separated text has no quoting of its own.
Quoting quoting_of_tab_separated(std::string_view bytes);

// A field without the blanks and line ends around it, as a spreadsheet shows a cell.
std::string_view trimmed_field(std::string_view field);

// A row of a table: its fields, and where it stands.
struct TableRow {
  int line = 0;   // where the row starts, from 1
  int record = 0; // its number, as a spreadsheet numbers its rows: the first row is 1
  std::vector<std::string> fields;
};

// What reading a row of a text table found of its quotes, beside the row: what a person may want
// to look at, though the row was read.
struct RowQuotes {
  // The first quote that neither opens nor closes a field (in one, or after a closing quote),
  // which is kept as a character: its line and column (in characters), or 0.
  int stray_line = 0;
  int stray_column = 0;
  // The longest quoted field of the row: the line where it opened and the lines it runs over.
  int longest_line = 0;
  int longest_lines = 0;
};

class TableReader {
public:
  TableReader(std::string_view text, char separator, Quoting quoting = Quoting::quoted_fields);

  // The next row; false at the end of the table.
  bool next(TableRow& row);
  // What the row last given holds of quotes.
  const RowQuotes& quotes() const { return quotes_; }
  // The line of a quoted field that the table ended inside, or 0.
  int unclosed_quote_line() const { return unclosed_quote_line_; }
  // Whether every quoted field so far ended at its closing quote, as a spreadsheet writes it.
  bool closed_plainly() const { return closed_plainly_; }

private:
  std::string_view rest_;
  char separator_;
  Quoting quoting_;
  int line_ = 1;
  int records_ = 0;
  std::string_view line_start_; // the rest of the table from the start of the line under way
  RowQuotes quotes_;
  int unclosed_quote_line_ = 0;
  bool closed_plainly_ = true;
};

} // namespace kit
