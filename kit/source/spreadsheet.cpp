// Walking content.xml's first table.
#include "source/spreadsheet.h"

#include "source/xml_reader.h"

#include <algorithm>
#include <charconv>

namespace kit {

namespace {

// The most rows and columns a sheet has: repeats past them are cut there.
constexpr long long kMostRows = 1 << 20;
constexpr long long kMostColumns = 1 << 14;

// A missing, unreadable or below-one value counts as 1, so a cell or row is there at least once. A
// number too big for long long also gives 1, since from_chars then leaves count as it was, while
// one that fits is cut to most: 2000000 rows become 1048576.
long long count_of(const XmlReader& xml, std::string_view attribute, long long most) {
  const std::string* value = xml.attribute(attribute);
  long long count = 1;
  if (value != nullptr) {
    auto [end, problem] = std::from_chars(value->data(), value->data() + value->size(), count);
    if (problem != std::errc() || count < 1)
      count = 1;
  }
  return std::min(count, most);
}

// Covered cells, those under a merged one, count as cells too: each takes up its column, and
// without them the fields after a merge would move left.
bool is_cell(const std::string& name) {
  return name == "table:table-cell" || name == "table:covered-table-cell";
}

// What a row is being built of.
struct RowInProgress {
  std::vector<std::string> fields;
  long long repeat = 1;
};

} // namespace

std::string SheetFailure::text() const {
  if (const ZipProblem* problem = std::get_if<ZipProblem>(&cause))
    return std::string(zip_problem_text(*problem));
  // The offset counts from 0 and the message from 1: offset 0 is told as byte 1.
  if (const std::size_t* offset = std::get_if<std::size_t>(&cause))
    return "is damaged: its content.xml is not XML that can be read (at byte " +
           std::to_string(*offset + 1) + ")";
  return "is not a spreadsheet: it holds no sheet";
}

std::variant<std::vector<TableRow>, SheetFailure> first_sheet(std::string_view ods) {
  std::variant<std::string, ZipProblem> content = zip_member(ods, "content.xml");
  if (const ZipProblem* problem = std::get_if<ZipProblem>(&content))
    return SheetFailure{*problem};
  // The reader only views the bytes, so content has to live, unchanged, as long as xml is used.
  XmlReader xml(std::get<std::string>(content));
  std::vector<TableRow> rows;
  long long row_number = 0; // of the row under way, from 1
  int tables = 0;
  bool in_first_table = false;
  int annotation_depth = 0; // a comment on a cell holds paragraphs that are not its text
  RowInProgress row;
  std::string cell;
  long long cell_repeat = 1;
  bool in_cell = false;
  int paragraphs = 0;      // of the cell so far
  int paragraph_depth = 0; // text counts inside a paragraph only
  for (;;) {
    XmlReader::Event event = xml.next();
    if (event == XmlReader::Event::malformed)
      return SheetFailure{xml.offset()};
    if (event == XmlReader::Event::done)
      break;
    const std::string& name = xml.name();
    if (event == XmlReader::Event::start && name == "table:table") {
      in_first_table = ++tables == 1;
      continue;
    }
    if (event == XmlReader::Event::end && name == "table:table") {
      // Reading stops at the first table's end, so a mistake in the XML after it is never met and
      // fails nothing.
      if (in_first_table)
        break;
      continue;
    }
    if (!in_first_table)
      continue;
    if (name == "office:annotation") {
      annotation_depth += event == XmlReader::Event::start ? 1 : -1;
      continue;
    }
    if (annotation_depth > 0)
      continue;
    if (event == XmlReader::Event::start && name == "table:table-row") {
      // The repeat is taken at the start tag, as the reader's attributes are replaced by the next
      // tag's. The assignment also drops the last row's fields.
      row = {{}, count_of(xml, "table:number-rows-repeated", kMostRows)};
    } else if (event == XmlReader::Event::end && name == "table:table-row") {
      while (!row.fields.empty() && row.fields.back().empty())
        row.fields.pop_back();
      // The number goes up for empty rows too, though they are not stored, so later rows keep
      // their place in the sheet: after an empty row repeated 3 times, the next is row 4.
      for (long long r = 0; r < row.repeat && row_number < kMostRows; ++r) {
        ++row_number;
        if (!row.fields.empty())
          rows.push_back(
              {static_cast<int>(row_number), static_cast<int>(row_number), row.fields, 0, 0, 0, 0});
      }
    } else if (event == XmlReader::Event::start && is_cell(name)) {
      in_cell = true;
      cell.clear();
      paragraphs = paragraph_depth = 0;
      cell_repeat = count_of(xml, "table:number-columns-repeated", kMostColumns);
    } else if (event == XmlReader::Event::end && is_cell(name)) {
      in_cell = false;
      // An empty cell repeated to the sheet's edge costs nothing: it is dropped at the row's end.
      long long room = kMostColumns - static_cast<long long>(row.fields.size());
      // Both branches stop at room, so a row never passes kMostColumns and room is never negative.
      // After 2 fields, an empty cell repeated 16382 times fills the row to 16384 in one step, and
      // the row's end cuts it back to 2.
      if (cell.empty() && cell_repeat > 1)
        row.fields.resize(row.fields.size() +
                          static_cast<std::size_t>(std::min(cell_repeat, room)));
      else
        for (long long c = 0; c < cell_repeat && c < room; ++c)
          row.fields.push_back(cell);
    } else if (in_cell && event == XmlReader::Event::start && name == "text:p") {
      // The line feed goes before each paragraph but the first, so none trails: "a", an empty
      // paragraph and "b" give a, two line feeds, b.
      if (paragraphs++ > 0)
        cell += '\n';
      ++paragraph_depth;
    } else if (in_cell && event == XmlReader::Event::end && name == "text:p") {
      // An end without its start leaves the depth at 0, so the next paragraph's text still counts.
      paragraph_depth = std::max(paragraph_depth - 1, 0);
    } else if (in_cell && event == XmlReader::Event::start && name == "text:s") {
      // One element stands for a run of spaces: text:c of 3 adds three, and without the attribute
      // it adds one.
      cell.append(static_cast<std::size_t>(count_of(xml, "text:c", kMostColumns)), ' ');
    } else if (in_cell && event == XmlReader::Event::start && name == "text:tab") {
      cell += '\t';
    } else if (in_cell && event == XmlReader::Event::start && name == "text:line-break") {
      cell += '\n';
    } else if (in_cell && event == XmlReader::Event::text && paragraph_depth > 0) {
      // Text is added, not assigned, because a paragraph can arrive in pieces, split by spans or
      // CDATA. Text between the tags outside a paragraph, such as indentation, is left out by the
      // depth.
      cell += xml.text();
    }
  }
  // A first table without any filled row is no failure: it gives an empty list.
  if (tables == 0)
    return SheetFailure{NoSheet{}};
  return rows;
}

} // namespace kit
