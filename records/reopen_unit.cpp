#include "layer.h"

namespace records {

// Closes the unit's file and opens it again by its name in the first of the modes that works,
// at the position it had. False when none works; the unit is then left without a stream.
bool reopen_at_same_position(Unit& unit, std::initializer_list<platform::OpenMode> modes) {
  std::int64_t position = unit.stream.tell();
  unit.stream.close();
  for (platform::OpenMode mode : modes) {
    if (unit.stream.open(unit.file_name, mode) == 0) {
      unit.may_read = mode != platform::OpenMode::write;
      unit.may_write = mode != platform::OpenMode::read;
      if (position >= 0)
        unit.stream.seek_to(position);
      return true;
    }
  }
  return false;
}

} // namespace records
