// Walking content.xml's first table as it is inflated, a row at a time.
#include "tables/spreadsheet.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace kit {

namespace {

constexpr std::string_view kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::size_t kPiece = 1 << 16;
// Repeat counts past this are taken as this: far past any budget, and safe to add up.
constexpr long long kMostRepeat = 1LL << 40;

// A repeat count: 1 where it is missing, at most kMostRepeat, nothing where it is no whole number
// from 1 (blanks around it and a '+' before it allowed, as XML Schema writes one).
std::optional<long long> count_of(const XmlReader& xml, int id, std::string_view attribute) {
  const std::string* value = xml.attribute(id, attribute);
  if (value == nullptr)
    return 1;
  std::string_view digits = *value;
  while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t'))
    digits.remove_prefix(1);
  while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t'))
    digits.remove_suffix(1);
  if (digits.starts_with('+'))
    digits.remove_prefix(1);
  long long count = 0;
  auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  if (digits.empty() || end != digits.data() + digits.size() || digits.front() == '-')
    return std::nullopt;
  if (problem == std::errc::result_out_of_range)
    return kMostRepeat;
  if (problem != std::errc() || count < 1)
    return std::nullopt;
  return std::min(count, kMostRepeat);
}

} // namespace

std::string SheetFailure::text() const {
  if (const ZipProblem* problem = std::get_if<ZipProblem>(&cause))
    return zip_problem_text(*problem, "content.xml");
  if (const XmlMistake* mistake = std::get_if<XmlMistake>(&cause)) {
    const std::string line = std::to_string(mistake->line);
    return mistake->unsupported
               ? "cannot be read: line " + line + " of its content.xml holds " + mistake->what
               : "is damaged: its content.xml is not well-formed XML at line " + line + ": " +
                     mistake->what;
  }
  if (const PastBudget* past = std::get_if<PastBudget>(&cause))
    return "is larger than the kit reads, at line " + std::to_string(past->line) +
           " of its content.xml: " + past->what;
  return "is not a spreadsheet: it holds no sheet";
}

SheetReader::SheetReader(std::string_view ods, SheetBudget budget) : budget_(budget) {
  std::variant<ZipEntry, ZipProblem> entry = zip_entry(ods, "content.xml");
  if (const ZipProblem* problem = std::get_if<ZipProblem>(&entry)) {
    fail(*problem);
    return;
  }
  content_ = std::make_unique<ZipMemberReader>(std::get<ZipEntry>(entry));
  xml_ = std::make_unique<XmlReader>(
      [content = content_.get()](std::string& out) { return content->read(out, kPiece); });
  office_ = xml_->namespace_id(kOffice);
  table_ = xml_->namespace_id(kTable);
  text_ = xml_->namespace_id(kText);
}

bool SheetReader::fail(std::variant<ZipProblem, XmlMistake, NoSheet, PastBudget> cause) {
  // A part that proves damaged explains whatever its XML showed of it.
  if (content_ && content_->problem())
    cause = *content_->problem();
  failure_ = SheetFailure{std::move(cause)};
  return false;
}

bool SheetReader::counted(int id, std::string_view attribute, long long& count) {
  if (std::optional<long long> value = count_of(*xml_, id, attribute)) {
    count = *value;
    return true;
  }
  return fail(XmlMistake{xml_->line(),
                         "a count " + *xml_->attribute(id, attribute) + " of " + xml_->name() +
                             "'s " + std::string(attribute) + ", which is no whole number from 1",
                         true});
}

bool SheetReader::past_budget(std::string what) {
  return fail(PastBudget{xml_->line(), std::move(what)});
}

bool SheetReader::next(TableRow& row) {
  for (;;) {
    if (repeats_left_ > 0) {
      row = {};
      row.line = row.record = static_cast<int>(++rows_passed_);
      if (--repeats_left_ == 0)
        row.fields = std::move(row_.fields);
      else
        row.fields = row_.fields;
      return true;
    }
    if (failure_ || finished_)
      return false;
    while (take(xml_->next())) {
    }
  }
}

bool SheetReader::take(XmlReader::Event event) {
  switch (event) {
    case XmlReader::Event::malformed:
      return fail(xml_->mistake());
    case XmlReader::Event::done:
      if (content_->problem())
        return fail(*content_->problem());
      if (tables_ == 0)
        return fail(NoSheet{});
      finished_ = true;
      return false;
    case XmlReader::Event::start:
      if (in_cell_)
        return start_in_cell();
      break;
    case XmlReader::Event::end:
      if (in_cell_)
        return end_in_cell();
      break;
    case XmlReader::Event::text:
      // Only a paragraph's text is the cell's.
      if (in_cell_ && cell_.paragraph_depth > 0 && cell_.passed_over_depth == 0)
        return add_to_cell(xml_->text());
      return true;
  }
  return in_first_table_ ? take_in_table(event) : take_before_first_table(event);
}

// The other sheets and what surrounds the first are read only to know they are whole.
bool SheetReader::take_before_first_table(XmlReader::Event event) {
  if (event == XmlReader::Event::start && xml_->is(table_, "table") && ++tables_ == 1)
    in_first_table_ = true;
  return true;
}

// An element of the first table, outside its cells: a row or a cell begins, a row or the table
// ends.
bool SheetReader::take_in_table(XmlReader::Event event) {
  const XmlReader& xml = *xml_;
  if (event == XmlReader::Event::end) {
    if (xml.is(table_, "table"))
      in_first_table_ = false;
    else if (xml.is(table_, "table-row"))
      return end_row();
    return true;
  }
  if (xml.is(table_, "table"))
    return fail(
        XmlMistake{xml.line(), "a table inside a table, which the kit does not read", true});
  if (xml.is(table_, "table-row")) {
    row_.fields.clear();
    row_.bytes = row_.empty_cells = 0;
    return counted(table_, "number-rows-repeated", row_.repeat);
  }
  if (xml.is(table_, "table-cell") || xml.is(table_, "covered-table-cell")) {
    in_cell_ = true;
    cell_.text.clear();
    cell_.depth = cell_.paragraph_depth = cell_.paragraphs = cell_.passed_over_depth = 0;
    return counted(table_, "number-columns-repeated", cell_.repeat);
  }
  return true;
}

// An element begins inside a cell. Only its paragraphs are its text: a comment on it
// (office:annotation), a frame, a note and whatever else it holds are passed over, whatever the
// blanks between them.
bool SheetReader::start_in_cell() {
  const XmlReader& xml = *xml_;
  ++cell_.depth;
  if (cell_.passed_over_depth > 0) {
    ++cell_.passed_over_depth;
    return true;
  }
  if (xml.is(table_, "table"))
    return fail(XmlMistake{xml.line(), "a table inside a cell, which the kit does not read", true});
  if (cell_.paragraph_depth == 0) {
    if (cell_.depth == 1 && (xml.is(text_, "p") || xml.is(text_, "h"))) {
      cell_.paragraph_depth = 1;
      return cell_.paragraphs++ == 0 || add_to_cell("\n");
    }
    cell_.passed_over_depth = 1;
    return true;
  }
  if (xml.is(office_, "annotation") || xml.is(text_, "note")) {
    cell_.passed_over_depth = 1;
    return true;
  }
  ++cell_.paragraph_depth;
  if (xml.is(text_, "s")) {
    long long spaces = 1;
    return counted(text_, "c", spaces) && add_to_cell(" ", spaces);
  }
  if (xml.is(text_, "tab"))
    return add_to_cell("\t");
  if (xml.is(text_, "line-break"))
    return add_to_cell("\n");
  return true;
}

// An element ends inside a cell, or the cell does.
bool SheetReader::end_in_cell() {
  if (cell_.depth == 0)
    return end_cell();
  --cell_.depth;
  if (cell_.passed_over_depth > 0)
    --cell_.passed_over_depth;
  else if (cell_.paragraph_depth > 0)
    --cell_.paragraph_depth;
  return true;
}

bool SheetReader::add_to_cell(std::string_view text, long long repeat) {
  const long long bytes = static_cast<long long>(text.size()) * repeat;
  if (static_cast<long long>(cell_.text.size()) + bytes > budget_.cell_bytes)
    return past_budget(
        "a cell of its sheet would hold more than " + std::to_string(budget_.cell_bytes) +
        " bytes of text" +
        (repeat > 1 ? " (spaces repeated " + std::to_string(repeat) + " times)" : std::string()));
  if (repeat == 1)
    cell_.text += text;
  else
    cell_.text.append(static_cast<std::size_t>(repeat), text.front());
  return true;
}

// A cell's text made as many times as it is repeated; an empty one only counted, since empty
// cells at a row's end are dropped and cost nothing.
bool SheetReader::end_cell() {
  in_cell_ = false;
  if (cell_.text.empty()) {
    row_.empty_cells = std::min(row_.empty_cells + cell_.repeat, kMostRepeat);
    return true;
  }
  const long long cells =
      static_cast<long long>(row_.fields.size()) + row_.empty_cells + cell_.repeat;
  const long long bytes = row_.bytes + static_cast<long long>(cell_.text.size()) * cell_.repeat;
  // Products of a count within the budget and a repeat cut to just past it cannot overflow.
  const long long repeat = std::min(row_.repeat, budget_.cells + 1);
  const std::string repeated =
      row_.repeat > 1 ? ", repeated " + std::to_string(row_.repeat) + " times" : "";
  if (cells > budget_.cells || cells_made_ + cells * repeat > budget_.cells)
    return past_budget("its sheet would hold more than " + std::to_string(budget_.cells) +
                       " cells (a row of " + std::to_string(cells) + " cells" + repeated + ")");
  if (bytes > budget_.row_bytes || bytes_made_ + bytes * repeat > budget_.bytes)
    return past_budget(bytes > budget_.row_bytes
                           ? "a row of its sheet would hold more than " +
                                 std::to_string(budget_.row_bytes) + " bytes of text"
                           : "its sheet would hold more than " + std::to_string(budget_.bytes) +
                                 " bytes of text (a row of " + std::to_string(bytes) + " bytes" +
                                 repeated + ")");
  row_.fields.resize(row_.fields.size() + static_cast<std::size_t>(row_.empty_cells));
  row_.empty_cells = 0;
  row_.fields.insert(row_.fields.end(), static_cast<std::size_t>(cell_.repeat), cell_.text);
  row_.bytes = bytes;
  return true;
}

bool SheetReader::end_row() {
  if (row_.fields.empty()) {
    rows_passed_ = std::min(rows_passed_ + row_.repeat, kMostRepeat);
    return true;
  }
  if (rows_passed_ + row_.repeat > budget_.rows)
    return past_budget("its sheet has rows past row " + std::to_string(budget_.rows));
  cells_made_ += static_cast<long long>(row_.fields.size()) * row_.repeat;
  bytes_made_ += row_.bytes * row_.repeat;
  repeats_left_ = row_.repeat;
  return false;
}

} // namespace kit
