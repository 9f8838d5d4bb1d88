// Writing: write_list and write_fixed, the record in progress that both assemble, and the
// switch of a unit to writing. A record of the common shapes on a unit that is already writing
// is stored straight into the stream's buffer (RecordWriter, inline in records.h, on what
// road_of lays out for it); every other takes the road through the record in progress.
#include "layer.h"
#include "signals.h"

#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace records {

namespace {

constexpr std::size_t kColumnLimit = 80;

// The record in progress, shared by all units.
struct Record {
  char* bytes = nullptr;
  std::size_t length = 0;
  std::size_t capacity = 0;

  void clear() { length = 0; }
  void put(const char* data, std::size_t size) {
    if (length + size > capacity)
      grow(length + size);
    detail::copy_bytes(bytes + length, data, size);
    length += size;
  }
  void put(std::string_view text) { put(text.data(), text.size()); }
  void put(char byte) { put(&byte, 1); }

  void grow(std::size_t needed) {
    std::size_t wanted = capacity == 0 ? 256 : capacity;
    while (wanted < needed)
      wanted *= 2;
    void* grown = std::realloc(bytes, wanted);
    if (grown == nullptr)
      io_fatal(ErrorCode::out_of_free_space, Context::malloc_failure);
    bytes = static_cast<char*>(grown);
    capacity = wanted;
  }
};

Record record;

// A unit whose file could be opened for reading only is opened again for update.
void start_writing(Unit& unit, Context start_context) {
  if (!unit.may_write && !reopen_at_same_position(unit, {platform::OpenMode::update}))
    io_fatal(ErrorCode::cant_write_file, start_context);
  unit.written_last = true;
}

// The start of every output record, and the end that hands the record to the unit's stream.
Unit& begin_output_record(int number, std::string_view text_form, Context start_context) {
  begin_statement(number, text_form, Direction::writing);
  Unit& unit = unit_table[number];
  if (!unit.written_last)
    start_writing(unit, start_context);
  record.clear();
  return unit;
}

void hand_over_record(Unit& unit) {
  unit.stream.write_line(record.bytes, record.length);
  record.clear();
  // Only the files' failures end the run; the console's go unnoticed.
  if (unit.named() && unit.stream.write_error() != 0)
    io_fatal(PlatformError{unit.stream.write_error()}, Context::write);
}

// A record that would reach the column limit ends, and the item starts a fresh one.
void break_if_past_limit(Unit& unit, std::size_t size) {
  if (record.length > 0 && record.length + size >= kColumnLimit)
    hand_over_record(unit);
}

void put_text(Unit& unit, std::string_view text) {
  break_if_past_limit(unit, text.size());
  if (record.length == 0)
    record.put(' ');
  record.put(text);
}

// The limit counts the digits only, not the blank before them or the sign.
void put_integer(Unit& unit, std::int32_t value) {
  char decimal[12];
  auto converted = std::to_chars(decimal, decimal + sizeof decimal, value);
  std::size_t length = static_cast<std::size_t>(converted.ptr - decimal);
  break_if_past_limit(unit, value < 0 ? length - 1 : length);
  record.put(' ');
  for (std::size_t i = 0; i < length; ++i)
    record.put(decimal[i]);
}

} // namespace

[[gnu::noinline]] void detail::write_list_slowly(int number,
                                                 std::initializer_list<ListItem> items) {
  LayerBusy busy;
  Unit& unit = begin_output_record(number, kListTextForm, Context::list_output_start);
  for (const ListItem& item : items) {
    if (item.is_integer)
      put_integer(unit, item.integer);
    else
      put_text(unit, item.text);
  }
  hand_over_record(unit);
  layer.statement_in_progress = false;
}

[[gnu::noinline]] void detail::write_fixed_slowly(int number, const Layout& layout,
                                                  std::initializer_list<std::string_view> items) {
  LayerBusy busy;
  Unit& unit = begin_output_record(number, layout.text_form, Context::write_start);
  const std::string_view* item = items.begin();
  for (const Field& field : layout.fields) {
    for (int repeat = 0; repeat < field.repeat; ++repeat) {
      if (field.kind == FieldKind::literal)
        record.put(field.literal);
      else if (field.kind == FieldKind::character && item != items.end())
        record.put(*item++);
    }
  }
  hand_over_record(unit);
  statement.form = TextForm::none;
  layer.statement_in_progress = false;
}

void forget_record() { record.clear(); }

namespace {

// A note that RecordWriter leaves is the statement's first four bytes, which must be all of
// what a record of it sets.
static_assert(offsetof(Statement, unit) == 0 && offsetof(Statement, direction) == 2 &&
              offsetof(Statement, form) == 3);

std::uint32_t note_of(int number, TextForm form) {
  Statement written{static_cast<std::int16_t>(number), Direction::writing, form};
  std::uint32_t note;
  std::memcpy(&note, &written, sizeof note);
  return note;
}

} // namespace

detail::UnitRoad detail::road_of(int number) {
  return {&unit_table[number].stream.write_room(), &statement, note_of(number, TextForm::list),
          note_of(number, TextForm::none)};
}

void write_list(int number, std::string_view text) { RecordWriter(number).write_list(text); }

void write_list(int number, std::initializer_list<ListItem> items) {
  if (items.size() == 1 && !items.begin()->is_integer)
    write_list(number, items.begin()->text);
  else
    detail::write_list_slowly(number, items);
}

void write_fixed(int number, const Layout& layout, std::string_view item) {
  RecordWriter(number).write_fixed(layout, item);
}

void write_fixed(int number, const Layout& layout, LineFreeText item) {
  RecordWriter(number).write_fixed(layout, item);
}

void write_fixed(int number, const Layout& layout, std::initializer_list<std::string_view> items) {
  if (items.size() == 1)
    write_fixed(number, layout, *items.begin());
  else
    detail::write_fixed_slowly(number, layout, items);
}

} // namespace records
