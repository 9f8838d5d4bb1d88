/*
 * Frees a unit of the table: one last written is cut back, then a named one is closed and an
 * unnamed one only lets go of its stream.
 */
#include "layer.h"
#include "signals.h"

namespace records {

void release_unit(Unit& unit, Failures failures) {
  if (!unit.bound()) {
    unit.end_of_file = false;
    return;
  }
  // The cut works from the stream's position, so it comes before the close.
  if (unit.written_last)
    cut_back(unit, failures);
  if (unit.named()) {
    int error = unit.stream.close();
    if (error != 0 && failures == Failures::reported)
      io_fatal(error, "write");
    unit.file_name_length = 0;
  } else {
    unit.stream.release();
  }
  unit.end_of_file = false;
}

void close_unit(int number) {
  LayerBusy busy;
  ensure_set_up();
  refuse_while_in_statement();
  release_unit(unit_table[number], Failures::reported);
}

} // namespace records
