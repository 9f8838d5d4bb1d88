#include "layer.h"

namespace records {

// Shortens the unit's file to the current position, so that no tail of an older, longer file
// survives what this run wrote. Moving to the end also writes out what is buffered.
void cut_back(Unit& unit, Failures failures) {
  std::int64_t position = unit.stream.tell();
  std::int64_t end = unit.stream.seek_to_end();
  if (position < 0 || end < 0 || position >= end || !unit.seekable || !unit.named())
    return;
  if (unit.stream.truncate(position) != 0 && failures == Failures::reported)
    io_fatal(111, "endfile");
}

} // namespace records
