// Reading: read_fixed, which reads one line of a unit's file into the fields of a layout, and
// the switch of a unit to reading. A line that is buffered whole is read from memory; any other
// is fetched byte by byte from the stream, where line ends and the end of the file may fall
// anywhere.
#include "layer.h"
#include "signals.h"

#include <algorithm>

namespace records {

namespace {

// What a field step gives: the field was read, or the file ended first.
enum class Step { done, end_of_file };

// What a field's fetch gives: a data byte, the line's terminator (which stays unread, so that
// every later fetch of the record gives it again), or the end of the file. Held as one number,
// the byte's value or a value past every byte's, so that each test is one comparison.
class FieldByte {
public:
  static constexpr FieldByte data(unsigned char value) { return FieldByte(value); }
  static constexpr FieldByte terminator() { return FieldByte(kTerminator); }
  static constexpr FieldByte end() { return FieldByte(kEnd); }

  bool is(unsigned char wanted) const { return code_ == wanted; }
  bool is_data() const { return code_ < kTerminator; }
  bool is_terminator() const { return code_ == kTerminator; }
  bool is_end() const { return code_ == kEnd; }
  bool is_digit() const { return code_ - '0' < 10u; }
  std::uint64_t digit() const { return code_ - '0'; }
  char byte() const { return static_cast<char>(code_); }

private:
  static constexpr unsigned kTerminator = 256, kEnd = 257;
  constexpr explicit FieldByte(unsigned code) : code_(code) {}
  unsigned code_;
};

// The fields of a line taken whole from the buffer: past its bytes every fetch gives the
// terminator, and the file cannot end.
class LineFields {
public:
  explicit LineFields(std::string_view line) : next_(line.data()), end_(next_ + line.size()) {}

  FieldByte fetch() {
    if (next_ == end_)
      return FieldByte::terminator();
    return FieldByte::data(static_cast<unsigned char>(*next_++));
  }

  Step read_characters(char* bytes, std::size_t length) {
    std::size_t taken = std::min(length, static_cast<std::size_t>(end_ - next_));
    detail::copy_bytes(bytes, next_, taken);
    next_ += taken;
    if (taken < length)
      std::memset(bytes + taken, ' ', length - taken);
    return Step::done;
  }

  // The rules of read_integer_by_bytes below, on the fields' bytes as they lie in the line.
  Step read_integers(std::int32_t* items, std::size_t count, int columns);

private:
  // The field of `columns` columns from `at`, which it moves past the bytes the field used up.
  static std::int32_t integer_at(const char*& at, const char* end, int columns);
  // A bad field's remaining columns are always there to use up, the file never ending inside a
  // line taken whole: the run ends.
  [[noreturn]] static void fail_on_bad_field() {
    io_fatal(ErrorCode::read_unexpected_character, Context::fmt);
  }

  const char* next_;
  const char* end_;
};

// The fields of a line fetched byte by byte from the unit's stream.
class StreamFields {
public:
  StreamFields(Unit& unit, AtEnd at_end) : unit_(unit), at_end_(at_end) {}

  FieldByte fetch() {
    if (!unit_.end_of_file) {
      Fetched fetched = unit_.stream.get();
      if (fetched.is('\n')) {
        unit_.stream.unget_line_feed();
        return FieldByte::terminator();
      }
      if (fetched.kind == Fetched::byte) {
        has_data_ = true;
        return FieldByte::data(fetched.value);
      }
      if (fetched.kind == Fetched::failed)
        fail_to_read();
      unit_.end_of_file = true;
    }
    return end_of_data();
  }

  Step read_integers(std::int32_t* items, std::size_t count, int columns);

  Step read_characters(char* bytes, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
      FieldByte byte = fetch();
      if (byte.is_end())
        return Step::end_of_file;
      bytes[i] = byte.is_terminator() ? ' ' : byte.byte();
    }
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
    return keeps_last_line() ? FieldByte::terminator() : FieldByte::end();
  }

  // A read that the platform refuses is no end of the file.
  [[noreturn]] void fail_to_read() {
    io_fatal(PlatformError{unit_.stream.read_error()}, Context::read);
  }

  Unit& unit_;
  AtEnd at_end_;
  bool has_data_ = false;
};

// A bad field: its remaining columns are used up, then the run ends.
template <class Fields> Step drop_bad_field(Fields& fields, int remaining) {
  for (; remaining > 0; --remaining) {
    if (fields.fetch().is_end())
      return Step::end_of_file;
  }
  io_fatal(ErrorCode::read_unexpected_character, Context::fmt);
}

// Blanks are skipped, never read as zeros; a comma or the line feed ends the field early.
template <class Fields>
Step read_integer_by_bytes(Fields& fields, std::int32_t& item, int columns) {
  int column = 0;
  FieldByte byte = FieldByte::end();
  do {
    byte = fields.fetch();
    if (byte.is_end())
      return Step::end_of_file;
    ++column;
  } while (byte.is(' ') && column < columns);
  bool negative = false;
  std::uint64_t value = 0;
  if (byte.is(' ') || byte.is(',') || byte.is_terminator()) {
    item = 0;
    return Step::done;
  }
  if (byte.is('-'))
    negative = true;
  else if (byte.is_digit())
    value = byte.digit();
  else if (!byte.is('+'))
    return drop_bad_field(fields, columns - column);
  while (column < columns) {
    byte = fields.fetch();
    if (byte.is_end())
      return Step::end_of_file;
    ++column;
    if (byte.is_digit())
      value = value * 10 + byte.digit();
    else if (byte.is(',') || byte.is_terminator())
      break;
    else if (!byte.is(' '))
      return drop_bad_field(fields, columns - column);
  }
  if (negative)
    value = 0 - value;
  item = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  return Step::done;
}

Step StreamFields::read_integers(std::int32_t* items, std::size_t count, int columns) {
  for (std::size_t i = 0; i < count; ++i) {
    if (read_integer_by_bytes(*this, items[i], columns) == Step::end_of_file)
      return Step::end_of_file;
  }
  return Step::done;
}

// A count field of the dictionary is read some ten thousand times a run, so it is worth taking
// its bytes straight from the line: the field's columns, or fewer where the line ends first, past
// which every fetch would give the terminator that ends the field.
Step LineFields::read_integers(std::int32_t* items, std::size_t count, int columns) {
  const char* at = next_;
  for (std::size_t i = 0; i < count; ++i)
    items[i] = integer_at(at, end_, columns);
  next_ = at;
  return Step::done;
}

std::int32_t LineFields::integer_at(const char*& at, const char* end, int columns) {
  const std::size_t width = static_cast<std::size_t>(columns);
  const char* const stop = static_cast<std::size_t>(end - at) >= width ? at + width : end;
  while (at != stop && *at == ' ')
    ++at;
  if (at == stop)
    return 0;
  const char lead = *at++;
  if (lead == ',')
    return 0;
  bool negative = false;
  std::uint64_t value = 0;
  if (lead == '-')
    negative = true;
  else if (static_cast<unsigned char>(lead - '0') < 10)
    value = static_cast<unsigned char>(lead - '0');
  else if (lead != '+')
    fail_on_bad_field();
  while (at != stop) {
    const char byte = *at++;
    if (static_cast<unsigned char>(byte - '0') < 10)
      value = value * 10 + static_cast<unsigned char>(byte - '0');
    else if (byte == ',')
      break;
    else if (byte != ' ')
      fail_on_bad_field();
  }
  if (negative)
    value = 0 - value;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// Fields are given the items in order, an array item's elements one by one. Like fields back to
// back that fall on the elements of one array are read in one step: character fields as one run
// of bytes, integer fields one after the other.
template <class Fields>
Step read_fields(Fields& fields, const Layout& layout, std::span<const Item> items) {
  auto item = items.begin();
  std::size_t element = 0; // of *item
  for (const Field& field : layout.fields) {
    for (std::size_t remaining = static_cast<std::size_t>(field.repeat);
         remaining > 0 && item != items.end();) {
      std::size_t taken = std::min(remaining, item->count - element);
      Step step;
      if (field.kind == FieldKind::integer)
        step = fields.read_integers(item->integer + element, taken, field.columns);
      else
        step = fields.read_characters(item->bytes + element * item->length, taken * item->length);
      if (step == Step::end_of_file)
        return Step::end_of_file;
      remaining -= taken;
      element += taken;
      if (element == item->count) {
        ++item;
        element = 0;
      }
    }
  }
  return Step::done;
}

void switch_to_reading(Unit& unit) {
  if (!reopen_at_same_position(unit, {platform::OpenMode::update, platform::OpenMode::read}))
    io_fatal(ErrorCode::cant_read_file, Context::read_start);
  unit.written_last = false;
}

[[gnu::noinline]] int read_fixed_slowly(int number, const Layout& layout,
                                        std::span<const Item> items, AtEnd at_end) {
  LayerBusy busy;
  begin_statement(number, layout.text_form, Direction::reading);
  Unit& unit = unit_table[number];
  if (unit.written_last)
    switch_to_reading(unit);
  if (unit.end_of_file) {
    if (at_end == AtEnd::fatal)
      io_fatal(ErrorCode::end_of_file, Context::read_start);
    layer.statement_in_progress = false;
    return kEndOfFile;
  }
  StreamFields fields(unit, at_end);
  if (read_fields(fields, layout, items) == Step::end_of_file) {
    if (at_end == AtEnd::fatal)
      io_fatal(ErrorCode::end_of_file, Context::fmt);
    layer.statement_in_progress = false;
    return kEndOfFile;
  }
  int result = fields.end_record();
  statement.form = TextForm::none;
  layer.statement_in_progress = false;
  return result;
}

} // namespace

// A line taken whole from the buffer changes nothing but the stream's cursor and the items, so
// it needs none of the marks that keep a signal from ending the run inside an operation; the
// statement is still set first, for a bad integer field.
int read_fixed(int number, const Layout& layout, std::span<const Item> items, AtEnd at_end) {
  Unit& unit = unit_table[number];
  std::string_view line;
  if (unit.written_last || unit.end_of_file || !unit.stream.take_line(line))
    return read_fixed_slowly(number, layout, items, at_end);
  statement.unit = static_cast<std::int16_t>(number);
  statement.text_form = layout.text_form;
  statement.form = TextForm::given;
  statement.direction = Direction::reading;
  LineFields fields(line);
  read_fields(fields, layout, items);
  statement.form = TextForm::none;
  return 0;
}

} // namespace records
