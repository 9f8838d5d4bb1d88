/*
 * Ends the run, printing a STOP line unless the message is empty; sent signals are merely noted
 * meanwhile.
 */
#include "diagnostic.h"
#include "layer.h"
#include "signals.h"

namespace records {

void stop_run(std::string_view message) {
  enter_final_stage();
  if (!message.empty()) {
    diagnostic::put("STOP ");
    diagnostic::put(message);
    diagnostic::put(" statement executed");
    diagnostic::end_line();
  }
  exit_hook();
  finish_run(0);
}

} // namespace records
