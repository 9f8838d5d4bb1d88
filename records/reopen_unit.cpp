#include "layer.h"

namespace records {

// The unit may read and write as the mode that opened it allows; a file opened for writing only
// (in practice, created) starts as written last.
int open_in_first_mode(Unit& unit, std::initializer_list<platform::OpenMode> modes) {
  int error = 0;
  for (platform::OpenMode mode : modes) {
    error = unit.stream.open(unit.file_name, mode);
    if (error == 0) {
      unit.may_read = mode != platform::OpenMode::write;
      unit.may_write = mode != platform::OpenMode::read;
      if (mode == platform::OpenMode::write)
        unit.written_last = true;
      return 0;
    }
  }
  return error;
}

// Closes the unit's file and opens it again by its name in the first of the modes that works,
// at the position it had. False when none works; the unit is then left without a stream.
bool reopen_at_same_position(Unit& unit, std::initializer_list<platform::OpenMode> modes) {
  std::int64_t position = unit.stream.tell();
  unit.stream.close();
  if (open_in_first_mode(unit, modes) != 0)
    return false;
  if (position >= 0)
    unit.stream.seek_to(position);
  return true;
}

} // namespace records
