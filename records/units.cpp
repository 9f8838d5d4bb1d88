// The units: the table, the standard units bound at start, open_unit and close_unit, the lock
// of a file that a unit may write, the cut-back of a file to what this run wrote, and the
// reopening of a unit's file by its name.
#include "layer.h"
#include "platform.h"
#include "signals.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace records {

// Constant-initialized, so that the table's untouched streams take no memory.
constinit Unit unit_table[kUnitCount];
Statement statement;
LayerState layer;

namespace {

// The units that may be bound: set when a unit is bound, cleared when it is released.
constexpr int kUnitsPerWord = 64;
constexpr int kBoundWords = (kUnitCount + kUnitsPerWord - 1) / kUnitsPerWord;
std::uint64_t bound_units[kBoundWords];

int number_of(const Unit& unit) { return static_cast<int>(&unit - unit_table); }

void note_bound(const Unit& unit) {
  int number = number_of(unit);
  bound_units[number / kUnitsPerWord] |= std::uint64_t{1} << number % kUnitsPerWord;
}

void note_released(const Unit& unit) {
  int number = number_of(unit);
  bound_units[number / kUnitsPerWord] &= ~(std::uint64_t{1} << number % kUnitsPerWord);
}

void bind_standard_unit(int number, platform::Handle handle, bool written_last) {
  Unit& unit = unit_table[number];
  unit.stream.bind(handle, platform::standard_streams_are_text());
  note_bound(unit);
  unit.file_name_length = 0;
  unit.seekable = !platform::is_terminal(handle);
  // A terminal shows each record as soon as it is written.
  unit.stream.flush_after_each_write(!unit.seekable || number == kStandardErrorUnit);
  unit.may_write = false;
  unit.end_of_file = false;
  unit.written_last = written_last;
}

std::string_view without_trailing_blanks(std::string_view name) {
  while (!name.empty() && name.back() == ' ')
    name.remove_suffix(1);
  return name;
}

void store_name(Unit& unit, std::string_view name) {
  std::memcpy(unit.file_name, name.data(), name.size());
  unit.file_name[name.size()] = '\0';
  unit.file_name_length = name.size();
}

bool gives_write_access(platform::OpenMode mode) {
  return mode == platform::OpenMode::update || mode == platform::OpenMode::write;
}

// Opens the unit's file by its name in the first of the modes that works; 0, or the error of
// the last attempt. A file opened for writing only (in practice, created) starts as written
// last. One run at a time writes a file: a unit that has it open with write access holds its
// lock, and a second run waits for it until the first has let go of the file, cut back and all.
int open_in_first_mode(Unit& unit, std::initializer_list<platform::OpenMode> modes) {
  int error = 0;
  for (platform::OpenMode mode : modes) {
    error = unit.stream.open(unit.file_name, mode, gives_write_access(mode));
    if (error == 0) {
      note_bound(unit);
      unit.may_write = gives_write_access(mode);
      if (mode == platform::OpenMode::write)
        unit.written_last = true;
      return 0;
    }
  }
  return error;
}

// Shortens the unit's file to the current position, so that no tail of an older, longer file
// survives what this run wrote. Moving to the end also writes out what is buffered.
void cut_back(Unit& unit, Failures failures) {
  std::int64_t position = unit.stream.tell();
  std::int64_t end = unit.stream.seek_to_end();
  if (position < 0 || end < 0 || position >= end || !unit.seekable || !unit.named())
    return;
  if (unit.stream.truncate(position) != 0 && failures == Failures::reported)
    io_fatal(ErrorCode::truncation_failed, Context::endfile);
}

} // namespace

void set_up_layer() {
  layer.set_up = true;
  layer.statement_in_progress = false;
  bind_standard_unit(kStandardErrorUnit, platform::standard_error(), true);
  bind_standard_unit(kStandardInputUnit, platform::standard_input(), false);
  bind_standard_unit(kStandardOutputUnit, platform::standard_output(), true);
}

void ensure_set_up() {
  if (!layer.set_up)
    set_up_layer();
}

void refuse_while_in_statement() {
  if (layer.statement_in_progress)
    io_fatal(ErrorCode::io_recursion, Context::io_recursion);
}

void begin_statement(int unit, std::string_view text_form, Direction direction) {
  ensure_set_up();
  statement.unit = static_cast<std::int16_t>(unit);
  statement.text_form = text_form;
  statement.form = TextForm::given;
  statement.direction = direction;
  layer.statement_in_progress = true;
}

bool reopen_at_same_position(Unit& unit, std::initializer_list<platform::OpenMode> modes) {
  // Bytes in memory have no file to open again, and are never written.
  if (unit.stream.over_bytes())
    return false;
  std::int64_t position = unit.stream.tell();
  unit.stream.close();
  if (open_in_first_mode(unit, modes) != 0)
    return false;
  if (position >= 0)
    unit.stream.seek_to(position);
  return true;
}

void release_unit(Unit& unit, Failures failures) {
  if (!unit.bound()) {
    unit.end_of_file = false;
    return;
  }
  if (unit.written_last)
    cut_back(unit, failures);
  if (unit.named()) {
    int error = unit.stream.close();
    if (error != 0 && failures == Failures::reported)
      io_fatal(PlatformError{error}, Context::write);
    unit.file_name_length = 0;
  } else {
    unit.stream.release();
  }
  unit.end_of_file = false;
  // Only here: a failure above ends the run, and the exit hook must find the unit still bound.
  note_released(unit);
}

void release_every_unit(Failures failures) {
  for (int word = 0; word < kBoundWords; ++word) {
    while (std::uint64_t bits = bound_units[word]) {
      int bit = std::countr_zero(bits);
      release_unit(unit_table[word * kUnitsPerWord + bit], failures);
      bound_units[word] &= ~(std::uint64_t{1} << bit);
    }
  }
}

namespace {

// The unit under way, released from what it was bound to before, unless that is `name`.
Unit& unit_to_open(int number, std::string_view name, bool& already_open) {
  statement.unit = static_cast<std::int16_t>(number);
  ensure_set_up();
  refuse_while_in_statement();
  Unit& unit = unit_table[number];
  already_open = false;
  if (unit.bound()) {
    if (unit.named() && unit.name() == name && !unit.stream.over_bytes()) {
      already_open = true;
      return unit;
    }
    release_unit(unit, Failures::reported);
  }
  unit.end_of_file = false;
  unit.written_last = false;
  return unit;
}

} // namespace

void open_unit_over_bytes(int number, std::string_view name, std::string_view bytes) {
  LayerBusy busy;
  bool already_open;
  Unit& unit = unit_to_open(number, "", already_open);
  // The name is only shown, in a diagnostic.
  store_name(unit, name.substr(0, kMaxFileName));
  unit.stream.bind_bytes(bytes);
  note_bound(unit);
  unit.may_write = false;
  unit.seekable = true;
}

namespace {

void open_named_unit(int number, std::string_view name,
                     std::initializer_list<platform::OpenMode> modes) {
  LayerBusy busy;
  bool already_open;
  Unit& unit = unit_to_open(number, name, already_open);
  if (already_open)
    return;
  std::string_view file_name = without_trailing_blanks(name);
  if (file_name.empty())
    io_fatal(ErrorCode::null_file_name, Context::open);
  if (file_name.size() > kMaxFileName)
    io_fatal(PlatformError{platform::name_too_long_error()}, Context::open);
  store_name(unit, file_name);
  int error = open_in_first_mode(unit, modes);
  if (error != 0)
    io_fatal(PlatformError{error}, Context::open);
  unit.seekable = !platform::is_terminal(unit.stream.handle());
}

} // namespace

void open_unit(int number, std::string_view name) {
  open_named_unit(
      number, name,
      {platform::OpenMode::update, platform::OpenMode::read, platform::OpenMode::write});
}

// A file that may be written but not read is still opened, for writing, as open_unit opens it.
void open_unit_for_reading(int number, std::string_view name) {
  open_named_unit(number, name, {platform::OpenMode::read_or_create, platform::OpenMode::write});
}

void close_unit(int number) {
  LayerBusy busy;
  ensure_set_up();
  refuse_while_in_statement();
  release_unit(unit_table[number], Failures::reported);
}

} // namespace records
