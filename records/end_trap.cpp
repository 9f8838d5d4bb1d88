/*
 * Releases the units through exit_hook, whose two guards are first set to let it pass, then clears
 * the state and sets the layer up anew.
 */
#include "end_trap.h"

#include "diagnostic.h"
#include "layer.h"
#include "signals.h"

namespace records {

void reset_layer() {
  layer.exit_hook_ran = false;
  layer.set_up = true;
  exit_hook();
  layer = LayerState{};
  statement = Statement{};
  record.clear();
  reset_signal_state();
  diagnostic::forget_written();
  set_up_layer();
}

} // namespace records
