// A sheet's rows: only a cell's paragraphs, whatever the blanks, and its repeats counted against
// its budget before they are made.
#include "one_member_zip.h"
#include "sheet_content.h"
#include "tables/spreadsheet.h"
#include "tables/xml_reader.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kit {

namespace {

using tests::content_of;

// Copies out each row's fields until next returns false. That happens on a failure as well as at
// the sheet's end, so a caller has to look at sheet.failure() afterwards to tell which it was.
std::vector<std::vector<std::string>> rows_of(SheetReader& sheet) {
  std::vector<std::vector<std::string>> rows;
  TableRow row;
  while (sheet.next(row))
    rows.push_back(row.fields);
  return rows;
}

} // namespace

// The line feeds and indentation between the elements are text to the XML reader, and none may
// reach a cell. The annotation and the note hold text:p elements of their own, so a paragraph
// counts by what encloses it, not by its name.
TEST(SheetReader, ReadsOnlyACellsParagraphsWhateverTheBlanks) {
  const std::string table = "<table:table table:name=\"S\">\n"
                            " <table:table-row>\n"
                            "  <table:table-cell>\n"
                            "   <office:annotation>\n    <text:p>ba55</text:p>\n"
                            "   </office:annotation>\n"
                            "   <text:p>阿</text:p>\n"
                            "  </table:table-cell>\n"
                            "  <table:table-cell>\n"
                            "   <text:p>a<text:s text:c=\"2\"/>b<text:tab/>c</text:p>\n"
                            "   <text:p>d<text:note><text:p>a note</text:p></text:note></text:p>\n"
                            "  </table:table-cell>\n"
                            " </table:table-row>\n"
                            " <table:table-row>\n"
                            "  <table:table-cell>\n"
                            "   <office:annotation><text:p>a comment</text:p></office:annotation>\n"
                            "  </table:table-cell>\n"
                            "  <table:table-cell><text:p>ba55</text:p></table:table-cell>\n"
                            " </table:table-row>\n"
                            "</table:table>\n";
  // Held in a named string because the reader needs these bytes for as long as it lives; a
  // temporary would be gone before the first row is read.
  const std::string archive = tests::one_member_zip("content.xml", content_of(table), true);
  SheetReader sheet(archive);
  // The text:s with a count of 2 gives two spaces, and the second paragraph follows a line feed
  // without its note. The cell holding only a comment still yields an empty field, since the
  // filled cell after it must keep its column.
  EXPECT_EQ(rows_of(sheet),
            (std::vector<std::vector<std::string>>{{"阿", "a  b\tc\nd"}, {"", "ba55"}}));
  EXPECT_FALSE(sheet.failure());
}

// Counts multiply: a billion cells in a row repeated a billion times is refused with no row given.
// Messages are compared whole, so their wording and numbers are fixed here too.
TEST(SheetReader, CountsRepeatsAgainstItsBudgetBeforeMakingThem) {
  // Small enough to check by hand: 2 cells repeated 51 times make 102, just past 100, and 999
  // empty rows leave room for row 1000 but not for the one after it.
  const SheetBudget budget{
      .cells = 100, .bytes = 1000, .cell_bytes = 50, .row_bytes = 200, .rows = 1000};
  // The attributes are pasted straight after the tag name, so they must begin with a space unless
  // there are none.
  auto row = [](std::string_view attributes, std::string_view cells) {
    return "<table:table-row" + std::string(attributes) + ">" + std::string(cells) +
           "</table:table-row>";
  };
  const std::string cell = "<table:table-cell><text:p>x</text:p></table:table-cell>";
  // What this costs depends on what follows. At a row's end it is dropped, so ten rows of one
  // filled cell and this make 10 cells; before a filled cell it counts, giving 1000000000 + 1.
  const std::string empty_to_the_edge = "<table:table-cell table:number-columns-repeated="
                                        "\"1000000000\"/>";
  const struct {
    std::string rows;
    std::string failure; // empty where the sheet reads whole
    std::size_t rows_read;
  } cases[] = {
      // Empty cells and rows to the sheet's edge cost nothing.
      {row(" table:number-rows-repeated=\"10\"", cell + empty_to_the_edge) +
           row(" table:number-rows-repeated=\"1000000000\"", empty_to_the_edge),
       "", 10},
      {row(" table:number-rows-repeated=\"1000000000\"",
           "<table:table-cell table:number-columns-repeated=\"1000000000\"><text:p>x</text:p>"
           "</table:table-cell>"),
       "is larger than the kit reads, at line 2 of its content.xml: its sheet would hold more "
       "than 100 cells (a row of 1000000000 cells, repeated 1000000000 times)",
       0},
      {row(" table:number-rows-repeated=\"51\"", cell + cell),
       "is larger than the kit reads, at line 2 of its content.xml: its sheet would hold more "
       "than 100 cells (a row of 2 cells, repeated 51 times)",
       0},
      {row("", "<table:table-cell><text:p><text:s text:c=\"16384\"/></text:p></table:table-cell>"),
       "is larger than the kit reads, at line 2 of its content.xml: a cell of its sheet would "
       "hold more than 50 bytes of text (spaces repeated 16384 times)",
       0},
      {row("", empty_to_the_edge + cell),
       "is larger than the kit reads, at line 2 of its content.xml: its sheet would hold more "
       "than 100 cells (a row of 1000000001 cells)",
       0},
      {row(" table:number-rows-repeated=\"999\"", empty_to_the_edge) + row("", cell) +
           row("", cell),
       "is larger than the kit reads, at line 2 of its content.xml: its sheet has rows past row "
       "1000",
       1},
      // A count is a whole number from 1, as XML Schema writes one.
      {row(" table:number-rows-repeated=\" +2 \"", cell), "", 2},
      {row(" table:number-rows-repeated=\"0\"", cell),
       "cannot be read: line 2 of its content.xml holds a count 0 of table:table-row's "
       "number-rows-repeated, which is no whole number from 1",
       0},
      {row("", "<table:table-cell table:number-columns-repeated=\"1e3\"/>"),
       "cannot be read: line 2 of its content.xml holds a count 1e3 of table:table-cell's "
       "number-columns-repeated, which is no whole number from 1",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    const std::string archive = tests::one_member_zip(
        "content.xml", content_of("<table:table>" + c.rows + "</table:table>"), false);
    SheetReader sheet(archive, budget);
    // Reading comes first, since these failures arise only as next reaches the rows.
    EXPECT_EQ(rows_of(sheet).size(), c.rows_read);
    EXPECT_EQ(sheet.failure() ? sheet.failure()->text() : "", c.failure);
  }
}

// Rows are given as content.xml is read, so those ahead of a mistake still come out: a bad entity
// in the second row leaves one row read.
TEST(SheetReader, RefusesEachMalformedSpreadsheetWithItsTypedFailure) {
  const std::string cell = "<table:table-cell><text:p>x</text:p></table:table-cell>";
  const std::string row = "<table:table-row>" + cell + "</table:table-row>";
  auto ods = [](std::string_view content) {
    return tests::one_member_zip("content.xml", content, true);
  };
  auto sheet_of = [&](std::string_view rows) {
    return ods(content_of("<table:table>" + std::string(rows) + "</table:table>"));
  };
  // These are positions in SheetFailure's variant, compared with index() below, so their order
  // must follow the variant's.
  enum Cause { zip, xml, no_sheet, past_budget };
  std::string damaged = sheet_of(row + row + std::string(5000, ' '));
  // Counting back from the end: 22 bytes of end record, then one directory entry of 46 bytes plus
  // the 11 of its name, 57 in all, with the CRC-32 at byte 16. This holds only for a single member
  // with no comment or extra field. The XML itself stays whole, so both rows are given before the
  // sum is found wrong.
  damaged[damaged.size() - 22 - 57 + 16] ^= 1; // its CRC-32 in the directory
  const struct {
    const char* what;
    std::string archive;
    Cause cause;
    std::size_t rows_read; // before the failure
    bool unsupported = false;
  } cases[] = {
      {"no archive", "PK\x03\x04 cut", zip, 0},
      {"no content.xml", tests::one_member_zip("styles.xml", content_of(""), false), zip, 0},
      {"a damaged content.xml, found at its end", damaged, zip, 2},
      {"content.xml cut short", ods(content_of("<table:table>" + row + row).substr(0, 600)), xml,
       2},
      {"no XML", ods("PK"), xml, 0},
      {"a row closed by a cell's end", sheet_of("<table:table-row>" + cell + "</table:table-cell>"),
       xml, 0},
      {"a bad entity",
       sheet_of(row + "<table:table-row><table:table-cell><text:p>&bad;</text:p>"
                      "</table:table-cell></table:table-row>"),
       xml, 1},
      {"a table inside the table", sheet_of(row + "<table:table/>"), xml, 1, true},
      {"a table inside a cell",
       sheet_of("<table:table-row><table:table-cell><table:table/></table:table-cell>"
                "</table:table-row>"),
       xml, 0, true},
      {"a negative count",
       sheet_of("<table:table-row table:number-rows-repeated=\"-2\">" + cell +
                "</table:table-row>"),
       xml, 0, true},
      {"a count of nothing",
       sheet_of("<table:table-row><table:table-cell><text:p>a<text:s text:c=\"\"/></text:p>"
                "</table:table-cell></table:table-row>"),
       xml, 0, true},
      {"no sheet", ods(content_of("")), no_sheet, 0},
      {"a cell past its bytes",
       sheet_of("<table:table-row><table:table-cell><text:p>" + std::string(60, 'x') +
                "</text:p></table:table-cell></table:table-row>"),
       past_budget, 0},
      {"a row past its bytes",
       sheet_of("<table:table-row table:number-rows-repeated=\"2\">" + std::string(5, 'x') +
                "<table:table-cell table:number-columns-repeated=\"5\"><text:p>" +
                std::string(45, 'x') + "</text:p></table:table-cell></table:table-row>"),
       past_budget, 0},
      {"a sheet past its bytes", sheet_of([&] {
         std::string rows;
         // At 40 bytes a row, 25 rows make exactly the 1000 allowed and the 26th would make 1040.
         // The 30 cells stay under their own limit of 100.
         for (int i = 0; i < 30; ++i)
           rows += "<table:table-row><table:table-cell><text:p>" + std::string(40, 'x') +
                   "</text:p></table:table-cell></table:table-row>";
         return rows;
       }()),
       past_budget, 25},
  };
  // A cell of 60 bytes passes 50. Five cells of 45 make a row of 225, past 200, though each cell
  // fits and both rows together hold only 450 of the 1000.
  const SheetBudget budget{
      .cells = 100, .bytes = 1000, .cell_bytes = 50, .row_bytes = 200, .rows = 1000};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SheetReader sheet(c.archive, budget);
    EXPECT_EQ(rows_of(sheet).size(), c.rows_read);
    // An ASSERT because the lines below dereference the failure; it leaves the whole test, so
    // later cases do not run.
    ASSERT_TRUE(sheet.failure().has_value());
    EXPECT_EQ(sheet.failure()->cause.index(), static_cast<std::size_t>(c.cause))
        << sheet.failure()->text();
    // Null for any other cause, so the unsupported flag is compared only for XML mistakes.
    if (const XmlMistake* mistake = std::get_if<XmlMistake>(&sheet.failure()->cause)) {
      EXPECT_EQ(mistake->unsupported, c.unsupported) << mistake->what;
    }
    // Asked again, it gives no more rows and says the same.
    TableRow more;
    EXPECT_FALSE(sheet.next(more));
  }
}

} // namespace kit
