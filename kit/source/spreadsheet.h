// The first sheet of an OpenDocument spreadsheet (.ods), its rows as a table's rows: each cell as
// a spreadsheet shows it (its paragraphs one after another, a line feed between; text:s spaces,
// tabs and line breaks as they stand), repeated cells and rows repeated, empty cells at a row's
// end and empty rows dropped. A row's line is its number in the sheet.
#pragma once

#include "source/table.h"
#include "source/zip_archive.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kit {

// Why a spreadsheet gives no rows: its archive; its content, which is not XML that can be read,
// at an offset of content.xml; or no sheet in it.
struct NoSheet {};
struct SheetFailure {
  std::variant<ZipProblem, std::size_t, NoSheet> cause;
  std::string text() const;
};

std::variant<std::vector<TableRow>, SheetFailure> first_sheet(std::string_view ods);

} // namespace kit
