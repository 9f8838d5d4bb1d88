#include "layer.h"

namespace records {

// A unit whose file could be opened for reading only is opened again for update.
void start_writing(Unit& unit, std::string_view start_context) {
  if (!unit.may_write && !reopen_at_same_position(unit, {platform::OpenMode::update}))
    io_fatal(127, start_context);
  unit.written_last = true;
}

} // namespace records
