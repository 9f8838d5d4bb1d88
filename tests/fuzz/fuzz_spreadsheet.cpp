// The OpenDocument reader on any bytes: as a whole archive, or, so that runs get past the zip
// layer, as the content.xml of an archive made here (stored or deflated, by the first byte). It
// gives rows or a failure, never a crash or a hang, and every row it gives has a number past the
// last, ends in a cell that holds something, and keeps within the budget.
#include "../one_member_zip.h"
#include "tables/spreadsheet.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1)
    return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string archive = data[0] % 3 == 0
                                  ? std::string(bytes)
                                  : tests::one_member_zip("content.xml", bytes, data[0] % 3 == 2);
  // A small budget, so that a run that claims much is refused at once, and one within it is
  // read through.
  kit::SheetBudget budget{.cells = 1 << 16,
                          .bytes = 1 << 22,
                          .cell_bytes = 1 << 16,
                          .row_bytes = 1 << 20,
                          .rows = 1 << 20};
  kit::SheetReader sheet(archive, budget);
  kit::TableRow row;
  int last_line = 0;
  while (sheet.next(row)) {
    if (row.line <= last_line || row.fields.empty() || row.fields.back().empty() ||
        row.fields.size() > static_cast<std::size_t>(budget.cells))
      std::abort();
    last_line = row.line;
  }
  if (sheet.failure() && sheet.failure()->text().empty())
    std::abort();
  return 0;
}
