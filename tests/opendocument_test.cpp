// The OpenDocument reader's layers in-process: a zip member read in pieces and checked, the XML
// reader over a document that comes a byte at a time, and the sheet's rows within their budget.
#include "one_member_zip.h"
#include "tables/spreadsheet.h"
#include "tables/xml_reader.h"
#include "tables/zip_archive.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kit {

namespace {

constexpr std::string_view kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
    "<office:spreadsheet>";
constexpr std::string_view kFooter =
    "</office:spreadsheet></office:body></office:document-content>";

std::string content_of(std::string_view table) {
  return std::string(kHeader) + std::string(table) + std::string(kFooter);
}

// A document given `piece` bytes at a time.
XmlReader::Source pieces_of(std::string document, std::size_t piece) {
  // The closure owns both the document and the place reached in it, so the source does not depend
  // on the caller's string, and a call goes on where the last one stopped.
  return [document = std::move(document), at = std::size_t{0}, piece](std::string& out) mutable {
    // The end is told by a call of its own that appends nothing; an empty document gives false at
    // the first call.
    if (at == document.size())
      return false;
    out.append(document, at, piece);
    // Five bytes in pieces of two move the place to 2, 4 and 5. Without the min it would come to
    // 6, the test for the end would not match, and append would throw for a start past the string.
    at = std::min(document.size(), at + piece);
    return true;
  };
}

// Every event of a document, texts joined, or the mistake that ended it.
std::string events_of(XmlReader::Source source) {
  XmlReader xml(std::move(source));
  // The id is asked for by URI before the first event, so the checks below hold whatever prefix a
  // document binds to it.
  const int office = xml.namespace_id("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
  std::string events;
  std::string text;
  for (;;) {
    const XmlReader::Event event = xml.next();
    // One run of text may come as several events, depending on where the pieces, references and
    // CDATA sections fall. They are gathered and written as one when another kind of event comes,
    // so the result does not change with the splits.
    if (event != XmlReader::Event::text && !text.empty()) {
      events += "'" + text + "' ";
      text.clear();
    }
    switch (event) {
      case XmlReader::Event::start:
        events += "<" + xml.name();
        if (const std::string* value = xml.attribute(office, "value"))
          events += " value=" + *value;
        events += xml.is(office, "body") ? " (body)> " : "> ";
        break;
      case XmlReader::Event::end:
        events += "</" + xml.name() + "> ";
        break;
      case XmlReader::Event::text:
        text += xml.text();
        break;
      case XmlReader::Event::done:
        return events + "done";
      case XmlReader::Event::malformed:
        return events + "line " + std::to_string(xml.mistake().line) + ": " + xml.mistake().what;
    }
  }
}

std::vector<std::vector<std::string>> rows_of(SheetReader& sheet) {
  std::vector<std::vector<std::string>> rows;
  TableRow row;
  // False from next means the end of the sheet or a failure, so a caller asks failure() afterwards
  // to tell them apart; rows given before a failure are kept.
  while (sheet.next(row))
    rows.push_back(row.fields);
  return rows;
}

} // namespace

TEST(XmlReader, GivesTheSameEventsWhateverThePiecesAndResolvesPrefixesByTheirUri) {
  const std::string document =
      "<?xml version=\"1.0\"?>\n<!-- a comment -->\n"
      "<o:document-content xmlns:o=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\">\n"
      "  <o:body o:value='a &amp; b'>x &lt;&#x4E2A;&#20010;<![CDATA[<y>]]></o:body>\n"
      "  <body xmlns=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"><e/></body>\n"
      "  <body/>\n"
      "</o:document-content>\n";
  // The line feeds after the declaration and after the comment join into the first text, since
  // neither of the two gives an event. Both references name 个, as hexadecimal 4E2A is 20010. The
  // second body is marked through its default namespace; the third is not, because that default
  // ended with the second.
  const std::string expected =
      "'\n\n' <o:document-content> '\n  ' <o:body value=a & b (body)> 'x <个个<y>' </o:body> "
      "'\n  ' <body (body)> <e> </e> </body> '\n  ' <body> </body> '\n' </o:document-content> "
      "'\n' done";
  for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, document.size()}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(events_of(pieces_of(document, piece)), expected);
  }
}

TEST(XmlReader, AMistakeNamesItsLine) {
  const struct {
    std::string document, ending;
  } cases[] = {
      {"<a>\n<b>\n</a>", "line 3: the end tag </a> where <b> is open"},
      {"<a>\n<b>\n</b>\n", "line 4: the document ends with <a> still open"},
      {"<a>\n</a>\n</a>", "line 3: the end tag </a> closes no element"},
      {"</>", "line 1: an end tag that is not </name>"},
      {"<a>\n<b c=\"1\" d=\"\" c=\"2\"/></a>", "line 2: the attribute c given twice in <b>"},
      {"<a>\n</a>\n<b/>", "line 3: a second document element <b>"},
      {"x<a/>", "line 1: text before the document's element"},
      {"<a>\n<p:b/></a>", "line 2: the prefix of <p:b> is bound to no namespace"},
      {"<a>\n&nbsp;</a>", "line 2: a '&' that starts no entity or character reference XML has"},
      {"<?xml version=\"1.0\"?>\n<!DOCTYPE a>\n<a/>",
       "line 2: a document type declaration (<!DOCTYPE ...>), which the kit does not read"},
      {"<a>\n<b c=\"1\"", "line 2: the document ends inside a tag or a comment"},
      {"", "line 1: the document holds no element"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    for (std::size_t piece : {std::size_t{1}, std::size_t{1} << 20}) {
      const std::string events = events_of(pieces_of(c.document, piece));
      EXPECT_EQ(events.substr(events.find("line ")), c.ending) << events;
    }
  }
}

TEST(ZipMemberReader, ReadsAMemberInPiecesAndRefusesOneWhoseBytesDiffer) {
  std::string content;
  for (int i = 0; i < 20000; ++i)
    content += "row " + std::to_string(i) + "\n";
  for (bool deflated : {false, true}) {
    SCOPED_TRACE(deflated);
    std::string archive = tests::one_member_zip("content.xml", content, deflated);
    auto read_whole = [](std::string_view bytes, std::string& out) {
      auto entry = zip_entry(bytes, "content.xml");
      if (auto* problem = std::get_if<ZipProblem>(&entry))
        return std::optional<ZipProblem>(*problem);
      ZipMemberReader reader(std::get<ZipEntry>(entry));
      // read adds to out and gives false both at the end and at a problem, so the problem is asked
      // for after the loop.
      while (reader.read(out, 1000)) {
      }
      return reader.problem();
    };
    std::string out;
    EXPECT_EQ(read_whole(archive, out), std::nullopt);
    EXPECT_EQ(out, content);
    // One byte of the member's data changed: its CRC-32 tells, stored or deflated.
    archive[30 + 11 + 5000] ^= 0x01;
    // The byte changed lies 5000 into the data: the 30 fixed bytes of a local header and the 11 of
    // the name content.xml come before it. The second read is judged by its problem alone.
    out.clear();
    EXPECT_EQ(read_whole(archive, out), ZipProblem::member_damaged);
  }
}

TEST(SheetReader, ReadsOnlyACellsParagraphsWhateverTheBlanks) {
  // Paragraphs inside an annotation or a note are left out. In the second cell text:s with a count
  // of 2 gives two spaces, text:tab a tab, and the next paragraph a line feed before d. The cell
  // with just an annotation stays as an empty field, which keeps ba55 in the second column.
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
  const std::string archive = tests::one_member_zip("content.xml", content_of(table), true);
  SheetReader sheet(archive);
  EXPECT_EQ(rows_of(sheet),
            (std::vector<std::vector<std::string>>{{"阿", "a  b\tc\nd"}, {"", "ba55"}}));
  EXPECT_FALSE(sheet.failure());
}

TEST(SheetReader, CountsRepeatsAgainstItsBudgetBeforeMakingThem) {
  const SheetBudget budget{
      .cells = 100, .bytes = 1000, .cell_bytes = 50, .row_bytes = 200, .rows = 1000};
  auto row = [](std::string_view attributes, std::string_view cells) {
    return "<table:table-row" + std::string(attributes) + ">" + std::string(cells) +
           "</table:table-row>";
  };
  const std::string cell = "<table:table-cell><text:p>x</text:p></table:table-cell>";
  const std::string empty_to_the_edge = "<table:table-cell table:number-columns-repeated="
                                        "\"1000000000\"/>";
  // Repeats are multiplied out: 51 rows of 2 cells make 102, over the 100 allowed. Empty cells
  // count once a filled cell follows them, so 1000000000 of them and one more make a row of
  // 1000000001.
  const struct {
    std::string rows;
    std::string failure; // empty where the sheet reads whole
    // Empty rows are not given but still move the row number: 999 of them, then a filled row 1000,
    // then one at 1001 past the limit, give one row read.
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
    EXPECT_EQ(rows_of(sheet).size(), c.rows_read);
    // The rows have to be read first, since the failure is met on the way; no failure compares as
    // the empty string.
    EXPECT_EQ(sheet.failure() ? sheet.failure()->text() : "", c.failure);
  }
}

} // namespace kit
