// The notes of an import's rows, and the error of a table that gave nothing.
#include "tables/import_notes.h"

namespace kit {

// Turns an import's tallies into messages: first a note on rows of differing width, then one for
// each skip reason that occurred, and last an error if nothing was taken. The notes come first, so
// they stand even when the result is false.
bool note_import(const ImportReport& imported, const std::string& table, Report& report) {
  // The count includes the row being shown, so a count of 3 mentions 2 others.
  if (const RowsOfAKind& other = imported.other_widths; other.count > 0)
    report.note({table, other.first_line},
                "this row" + row_named(other.first_line, other.first_record) + " has " +
                    counted(static_cast<long long>(imported.first_other_width), "field") +
                    " where the first row has " + std::to_string(imported.width) +
                    (other.count > 1 ? " (and " + counted(other.count - 1, "other row") + ")"
                                     : std::string()));
  for (std::size_t r = 0; r < imported.skipped.size(); ++r) {
    // The position in the array is the numeric value of the Skipped reason, so kSkippedText must
    // keep the same order.
    const RowsOfAKind& skipped = imported.skipped[r];
    if (skipped.count > 0)
      report.note({table, skipped.first_line},
                  counted(skipped.count, "row") + " skipped, the first here" +
                      row_named(skipped.first_line, skipped.first_record) + ": " +
                      std::string(kSkippedText[r]));
  }
  if (!imported.took_nothing())
    return true;
  // The closing question depends on how the columns were found: a recognised Ministry table is
  // asked about its contents, any other about the chosen options.
  report.error({table}, "no row gives a character or a word a reading (" +
                            counted(imported.rows, "row") + ", " +
                            std::to_string(imported.skipped_rows()) + " skipped); " +
                            (imported.columns.ministry
                                 ? std::string("does the table hold its readings?")
                                 : "are --characters and --readings the right columns?"));
  return false;
}

} // namespace kit
