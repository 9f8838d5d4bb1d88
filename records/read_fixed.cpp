/*
 * Reads one line of a unit's file into the caller's items, field by field as the layout lists
 * them. read_fixed begins the statement and turns a unit last written to reading; a RecordReader
 * then fetches the fields' bytes, and end_record drops what is left of the line. Fetches stop at
 * the line feed without using it up, so a short line cannot run into the next. An end of file
 * before the items are filled ends the run under AtEnd::fatal and otherwise comes back as
 * kEndOfFile.
 */
#include "layer.h"
#include "signals.h"

namespace records {

namespace {

constexpr int kEnd = -1;        // a fetch met the end of the file
constexpr int kTerminator = -2; // a fetch met the line feed, which stays unread

class RecordReader {
public:
  RecordReader(Unit& unit, AtEnd at_end) : unit_(unit), at_end_(at_end) {}

  // A data byte, kTerminator or kEnd.
  int fetch() {
    if (!unit_.end_of_file) {
      int byte = unit_.stream.get();
      if (byte == '\n') {
        // Put back so that later fetches of the record meet it again: a 3-byte character field on
        // the line "A" becomes A and two blanks.
        unit_.stream.unget_line_feed();
        return kTerminator;
      }
      if (byte >= 0) {
        has_data_ = true;
        return byte;
      }
      if (byte == Stream::kEnd)
        unit_.end_of_file = true;
    }
    return end_of_data();
  }

  int read_characters(char* bytes, std::size_t length) {
    if (!unit_.end_of_file && unit_.stream.take_plain(bytes, length)) {
      // This path bypasses fetch, so the data must be noted here for keeps_last_line.
      has_data_ = has_data_ || length > 0;
      return 0;
    }
    for (std::size_t i = 0; i < length; ++i) {
      int byte = fetch();
      if (byte == kEnd)
        return kEnd;
      bytes[i] = byte == kTerminator ? ' ' : static_cast<char>(byte);
    }
    return 0;
  }

  // Blanks are skipped, never read as zeros; a comma or the line feed ends the field early.
  int read_integer(std::int32_t& item, int columns) {
    int column = 0;
    int byte;
    do {
      byte = fetch();
      if (byte == kEnd)
        return kEnd;
      ++column;
    } while (byte == ' ' && column < columns);
    bool negative = false;
    std::uint64_t value = 0;
    // Blanks alone, or a field ended before any digit, give 0. With 4 columns, "  ,7" stops at the
    // comma and the next field starts at the 7.
    if (byte == ' ' || byte == ',' || byte == kTerminator) {
      item = 0;
      return 0;
    }
    if (byte == '-')
      negative = true;
    else if (is_digit(byte))
      value = static_cast<std::uint64_t>(byte - '0');
    else if (byte != '+')
      return drop_bad_field(columns - column);
    // Blanks between digits are passed over: "1 2" in 3 columns is 12.
    while (column < columns) {
      byte = fetch();
      if (byte == kEnd)
        return kEnd;
      ++column;
      if (is_digit(byte))
        value = value * 10 + static_cast<std::uint64_t>(byte - '0');
      else if (byte == ',' || byte == kTerminator)
        break;
      else if (byte != ' ')
        return drop_bad_field(columns - column);
    }
    // Unsigned arithmetic wraps where signed would overflow, and the casts keep the low 32 bits:
    // 4294967297 is stored as 1.
    if (negative)
      value = 0 - value;
    item = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return 0;
  }

  // Drops the rest of the line, line feed included. 0, or kEndOfFile when the file ended.
  int end_record() {
    if (!unit_.end_of_file) {
      for (;;) {
        int byte = unit_.stream.get();
        if (byte == '\n')
          break;
        if (byte < 0) {
          unit_.end_of_file = true;
          break;
        }
      }
    }
    if (unit_.end_of_file && !keeps_last_line())
      return kEndOfFile;
    return 0;
  }

private:
  static bool is_digit(int byte) { return byte >= '0' && byte <= '9'; }

  bool keeps_last_line() const { return at_end_ == AtEnd::keep_last_line && has_data_; }

  // A last line without its line feed reads, when asked, as if the line feed were there.
  int end_of_data() const { return unit_.end_of_file && keeps_last_line() ? kTerminator : kEnd; }

  // Uses up the field's other columns first, so a file that ends among them gives kEnd instead of
  // error 115.
  int drop_bad_field(int remaining) {
    for (; remaining > 0; --remaining) {
      if (fetch() == kEnd)
        return kEnd;
    }
    io_fatal(115, "fmt");
  }

  Unit& unit_;
  AtEnd at_end_;
  bool has_data_ = false;
};

void switch_to_reading(Unit& unit) {
  if (!reopen_at_same_position(unit, {platform::OpenMode::update, platform::OpenMode::read}))
    io_fatal(126, "read start");
  unit.written_last = false;
}

int read_field(RecordReader& reader, const Field& field, const Item& item) {
  if (field.kind == FieldKind::integer)
    return reader.read_integer(*item.integer, field.columns);
  return reader.read_characters(item.bytes, item.length);
}

// Stops when the items or the fields run out; items without a field keep their values. At kEnd,
// earlier items are already stored.
int read_fields(RecordReader& reader, const Layout& layout, std::span<const Item> items) {
  std::size_t next = 0;
  for (const Field& field : layout.fields) {
    for (int repeat = 0; repeat < field.repeat && next < items.size(); ++repeat) {
      if (read_field(reader, field, items[next++]) == kEnd)
        return kEnd;
    }
  }
  return 0;
}

} // namespace

int read_fixed(int number, const Layout& layout, std::span<const Item> items, AtEnd at_end) {
  LayerBusy busy;
  begin_statement(number, layout.text_form, Direction::reading);
  Unit& unit = unit_table[number];
  if (unit.written_last)
    switch_to_reading(unit);
  if (unit.end_of_file) {
    if (at_end == AtEnd::fatal)
      io_fatal(kEndOfFile, "read start");
    // Each return clears this mark itself, so a new return path must too.
    layer.statement_in_progress = false;
    return kEndOfFile;
  }
  RecordReader reader(unit, at_end);
  if (read_fields(reader, layout, items) == kEnd) {
    if (at_end == AtEnd::fatal)
      io_fatal(kEndOfFile, "fmt");
    layer.statement_in_progress = false;
    return kEndOfFile;
  }
  int result = reader.end_record();
  statement.has_text_form = false;
  layer.statement_in_progress = false;
  return result;
}

} // namespace records
