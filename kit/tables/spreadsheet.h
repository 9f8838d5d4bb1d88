// The first sheet of an OpenDocument spreadsheet (.ods), read a row at a time as a table's rows:
// each cell as a spreadsheet shows it (its paragraphs one after another, a line feed between;
// text:s spaces, tabs and line breaks as they stand; a comment on it, a frame or a note not its
// text), repeated cells and rows repeated, empty cells at a row's end and empty rows dropped. A
// row's line is its number in the sheet. content.xml is inflated and read as it comes, and what
// its repeats would make is counted against a budget before any of it is made, so that a small
// file that claims a huge sheet is refused at once, and memory stays that of one row.
#pragma once

#include "tables/table.h"
#include "tables/xml_reader.h"
#include "tables/zip_archive.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kit {

// The most a sheet is read to: cells made (repeats counted, the empty cells at a row's end not),
// the text made, a cell's, a row's, and the rows' numbers. The Ministry's dictionary, 15,449
// rows of 22 columns, is far within it.
struct SheetBudget {
  long long cells = 10'000'000;
  long long bytes = 1LL << 30;
  long long cell_bytes = 1 << 20;
  long long row_bytes = 1 << 26;
  long long rows = 1 << 24;
};

// Why a spreadsheet gives no more rows: its archive; its content.xml, which is not XML that can
// be read; no sheet in it; or a sheet past the budget.
struct NoSheet {};
struct PastBudget {
  long long line = 0; // of content.xml
  std::string what;
};
struct SheetFailure {
  std::variant<ZipProblem, XmlMistake, NoSheet, PastBudget> cause;
  std::string text() const;
};

class SheetReader {
public:
  // Reads from the bytes of `ods`, which must outlive the reader.
  explicit SheetReader(std::string_view ods, SheetBudget budget = {});

  // The next row that holds something; false at the sheet's end, or on a failure. The end is
  // given only once the whole of content.xml has been read and checked.
  bool next(TableRow& row);
  const std::optional<SheetFailure>& failure() const { return failure_; }

private:
  // The row under way: its cells made so far, and what it is still to make.
  struct Row {
    std::vector<std::string> fields;
    long long bytes = 0;
    long long repeat = 1;
    long long empty_cells = 0; // empty cells not yet made, which a row's end drops
  };
  // The cell under way: its text, its repeat, and where in it the reading is.
  struct Cell {
    std::string text;
    long long repeat = 1;
    int depth = 0;             // elements open inside the cell
    int paragraph_depth = 0;   // of those, how deep inside a paragraph (0: not in one)
    int paragraphs = 0;        // begun so far
    int passed_over_depth = 0; // inside an element whose text is not the cell's
  };

  bool fail(std::variant<ZipProblem, XmlMistake, NoSheet, PastBudget> cause);
  bool past_budget(std::string what);
  // A repeat count of the element under way into `count`; false, failing, for no count.
  bool counted(int id, std::string_view attribute, long long& count);
  // Each takes one event of the document; false once a row is whole or the reading stops.
  bool take(XmlReader::Event event);
  bool take_before_first_table(XmlReader::Event event);
  bool take_in_table(XmlReader::Event event);
  bool start_in_cell();
  bool end_in_cell();
  bool add_to_cell(std::string_view text, long long repeat = 1);
  bool end_cell();
  bool end_row();

  SheetBudget budget_;
  std::unique_ptr<ZipMemberReader> content_;
  std::unique_ptr<XmlReader> xml_;
  int office_ = 0, table_ = 0, text_ = 0; // the namespaces read
  std::optional<SheetFailure> failure_;
  bool finished_ = false;

  int tables_ = 0;
  bool in_first_table_ = false;
  // What the sheet has made, against the budget.
  long long cells_made_ = 0;
  long long bytes_made_ = 0;
  long long rows_passed_ = 0; // the rows of the sheet before the one under way
  Row row_;
  long long repeats_left_ = 0; // how many more times the last whole row is still to be given
  bool in_cell_ = false;
  Cell cell_;
};

} // namespace kit
