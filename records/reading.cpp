// Reading: read_fixed, which reads one line of a unit's file into the fields of a layout, and
// the switch of a unit to reading.
#include "layer.h"
#include "signals.h"

namespace records {

namespace {

// What a field step gives: the field was read, or the file ended first.
enum class Step { done, end_of_file };

// What a field's fetch gives: a data byte, the line's terminator (which stays unread, so that
// every later fetch of the record gives it again), or the end of the file.
struct FieldByte {
  enum Kind : std::uint8_t { data, terminator, end };
  Kind kind;
  unsigned char value = 0;

  bool is(unsigned char wanted) const { return kind == data && value == wanted; }
  bool is_digit() const { return kind == data && value >= '0' && value <= '9'; }
  std::uint64_t digit() const { return static_cast<std::uint64_t>(value - '0'); }
};

class RecordReader {
public:
  RecordReader(Unit& unit, AtEnd at_end) : unit_(unit), at_end_(at_end) {}

  FieldByte fetch() {
    if (!unit_.end_of_file) {
      Fetched fetched = unit_.stream.get();
      if (fetched.is('\n')) {
        unit_.stream.unget_line_feed();
        return {FieldByte::terminator};
      }
      if (fetched.kind == Fetched::byte) {
        has_data_ = true;
        return {FieldByte::data, fetched.value};
      }
      if (fetched.kind == Fetched::failed)
        fail_to_read();
      unit_.end_of_file = true;
    }
    return end_of_data();
  }

  Step read_characters(char* bytes, std::size_t length) {
    if (!unit_.end_of_file && unit_.stream.take_plain(bytes, length)) {
      has_data_ = has_data_ || length > 0;
      return Step::done;
    }
    for (std::size_t i = 0; i < length; ++i) {
      FieldByte byte = fetch();
      if (byte.kind == FieldByte::end)
        return Step::end_of_file;
      bytes[i] = byte.kind == FieldByte::terminator ? ' ' : static_cast<char>(byte.value);
    }
    return Step::done;
  }

  // Blanks are skipped, never read as zeros; a comma or the line feed ends the field early.
  Step read_integer(std::int32_t& item, int columns) {
    int column = 0;
    FieldByte byte;
    do {
      byte = fetch();
      if (byte.kind == FieldByte::end)
        return Step::end_of_file;
      ++column;
    } while (byte.is(' ') && column < columns);
    bool negative = false;
    std::uint64_t value = 0;
    if (byte.is(' ') || byte.is(',') || byte.kind == FieldByte::terminator) {
      item = 0;
      return Step::done;
    }
    if (byte.is('-'))
      negative = true;
    else if (byte.is_digit())
      value = byte.digit();
    else if (!byte.is('+'))
      return drop_bad_field(columns - column);
    while (column < columns) {
      byte = fetch();
      if (byte.kind == FieldByte::end)
        return Step::end_of_file;
      ++column;
      if (byte.is_digit())
        value = value * 10 + byte.digit();
      else if (byte.is(',') || byte.kind == FieldByte::terminator)
        break;
      else if (!byte.is(' '))
        return drop_bad_field(columns - column);
    }
    if (negative)
      value = 0 - value;
    item = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return Step::done;
  }

  // Drops the rest of the line, line feed included. 0, or kEndOfFile when the file ended.
  int end_record() {
    while (!unit_.end_of_file) {
      Fetched fetched = unit_.stream.get();
      if (fetched.is('\n'))
        break;
      if (fetched.kind == Fetched::failed)
        fail_to_read();
      if (fetched.kind == Fetched::end)
        unit_.end_of_file = true;
    }
    if (unit_.end_of_file && !keeps_last_line())
      return kEndOfFile;
    return 0;
  }

private:
  bool keeps_last_line() const { return at_end_ == AtEnd::keep_last_line && has_data_; }

  // A last line without its line feed reads, when asked, as if the line feed were there.
  FieldByte end_of_data() const {
    return {keeps_last_line() ? FieldByte::terminator : FieldByte::end};
  }

  Step drop_bad_field(int remaining) {
    for (; remaining > 0; --remaining) {
      if (fetch().kind == FieldByte::end)
        return Step::end_of_file;
    }
    io_fatal(ErrorCode::read_unexpected_character, "fmt");
  }

  // A read that the platform refuses is no end of the file.
  [[noreturn]] void fail_to_read() { io_fatal(PlatformError{unit_.stream.read_error()}, "read"); }

  Unit& unit_;
  AtEnd at_end_;
  bool has_data_ = false;
};

void switch_to_reading(Unit& unit) {
  if (!reopen_at_same_position(unit, {platform::OpenMode::update, platform::OpenMode::read}))
    io_fatal(ErrorCode::cant_read_file, "read start");
  unit.written_last = false;
}

Step read_field(RecordReader& reader, const Field& field, const Item& item) {
  if (field.kind == FieldKind::integer)
    return reader.read_integer(*item.integer, field.columns);
  return reader.read_characters(item.bytes, item.length);
}

Step read_fields(RecordReader& reader, const Layout& layout, std::span<const Item> items) {
  std::size_t next = 0;
  for (const Field& field : layout.fields) {
    for (int repeat = 0; repeat < field.repeat && next < items.size(); ++repeat) {
      if (read_field(reader, field, items[next++]) == Step::end_of_file)
        return Step::end_of_file;
    }
  }
  return Step::done;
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
      io_fatal(ErrorCode::end_of_file, "read start");
    layer.statement_in_progress = false;
    return kEndOfFile;
  }
  RecordReader reader(unit, at_end);
  if (read_fields(reader, layout, items) == Step::end_of_file) {
    if (at_end == AtEnd::fatal)
      io_fatal(ErrorCode::end_of_file, "fmt");
    layer.statement_in_progress = false;
    return kEndOfFile;
  }
  int result = reader.end_record();
  statement.has_text_form = false;
  layer.statement_in_progress = false;
  return result;
}

} // namespace records
