/*
 * Sets up signals, the units and the exit hook around the program, whose plain return ends the run
 * like a stop without message.
 */
#include "layer.h"
#include "platform.h"
#include "signals.h"

#include <cstdlib>

namespace records {

namespace {

int saved_argument_count = 0;
char** saved_arguments = nullptr;

void exit_hook_at_exit() { exit_hook(); }

} // namespace

void start_run(int argc, char** argv, void (*program)()) {
  saved_argument_count = argc;
  saved_arguments = argv;
  // Comes before set_up_layer, which binds the standard units to these handles.
  platform::open_missing_standard_handles();
  platform::install_signal_handlers(on_signal);
  set_up_layer();
  std::atexit(exit_hook_at_exit);
  program();
  stop_run("");
}

} // namespace records
