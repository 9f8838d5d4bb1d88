#include "layer.h"

namespace records {

namespace {

// A unit whose file could be opened for reading only is opened again for update.
void start_writing(Unit& unit, std::string_view start_context) {
  if (!unit.may_write && !reopen_at_same_position(unit, {platform::OpenMode::update}))
    io_fatal(127, start_context);
  unit.written_last = true;
}

} // namespace

Unit& begin_output_record(int number, std::string_view text_form, std::string_view start_context) {
  begin_statement(number, text_form, Direction::writing);
  Unit& unit = unit_table[number];
  if (!unit.written_last)
    start_writing(unit, start_context);
  record.clear();
  return unit;
}

void hand_over_record(Unit& unit) {
  record.put('\n');
  unit.stream.write(record.bytes, record.length);
  record.clear();
  // Only the files' failures end the run; the console's go unnoticed.
  if (unit.named() && unit.stream.write_error() != 0)
    io_fatal(unit.stream.write_error(), "write");
}

} // namespace records
