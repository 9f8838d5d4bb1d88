/*
 * Holds the unit table and the state of the statement under way, and binds the standard units
 * before they are needed. begin_statement records what a statement works on and marks it in
 * progress; while that mark stands, refuse_while_in_statement fails with error 131.
 */
#include "layer.h"

#include "platform.h"

namespace records {

// Constant-initialized, so that the table's untouched streams take no memory.
constinit Unit unit_table[kUnitCount];
Statement statement;
LayerState layer;

namespace {

void bind_standard_unit(int number, platform::Handle handle, bool written_last) {
  Unit& unit = unit_table[number];
  unit.stream.bind(handle, platform::standard_streams_are_text());
  unit.file_name_length = 0;
  // Only a terminal counts as not seekable, so standard output to a pipe stays buffered, while
  // standard error is flushed after each record.
  unit.seekable = !platform::is_terminal(handle);
  // A terminal shows each record as soon as it is written.
  unit.stream.flush_after_each_write(!unit.seekable || number == kStandardErrorUnit);
  unit.formatted = true;
  unit.may_read = unit.may_write = false;
  unit.blank_as_zero = false;
  unit.end_of_file = false;
  unit.written_last = written_last;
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
    io_fatal(131, "I/O recursion");
}

void begin_statement(int unit, std::string_view text_form, Direction direction) {
  // Has to come first: set_up_layer clears statement_in_progress and would undo the mark set
  // below.
  ensure_set_up();
  statement.unit = unit;
  statement.text_form = text_form;
  statement.has_text_form = true;
  statement.direction = direction;
  layer.statement_in_progress = true;
}

} // namespace records
