/*
 * Releases the whole unit table as a run ends, passing over failures, and does so once until the
 * flags are reset.
 */
#include "layer.h"

namespace records {

void exit_hook() {
  if (!layer.set_up)
    return;
  layer.statement_in_progress = false;
  if (layer.exit_hook_ran)
    return;
  // Raised before the loop, so a call made during it returns above.
  layer.exit_hook_ran = true;
  for (Unit& unit : unit_table)
    release_unit(unit, Failures::ignored);
}

} // namespace records
