#include "diagnostic.h"
#include "end_trap.h"
#include "layer.h"
#include "signals.h"

#include <cstdlib>

namespace records {

namespace {
EndTrap end_trap = nullptr;
} // namespace

void set_end_trap(EndTrap trap) {
  end_trap = trap;
  diagnostic::write_to_standard_error(trap == nullptr);
}

[[noreturn]] void finish_run(int status) {
  if (end_trap != nullptr)
    end_trap({status, layer.fatal_code, layer.fatal_context, diagnostic::written()});
  if (status == kAbnormalStatus)
    platform::abort_process();
  // The normal end is always on the program's own path and may end as C++ programs do; the
  // others may be on a signal's, where only the bare process exit is safe.
  if (status == 0)
    std::exit(0);
  platform::exit_process(status);
}

void end_run(std::string_view text, bool abnormal) {
  enter_final_stage();
  diagnostic::put(text);
  diagnostic::end_line();
  exit_hook();
  finish_run(abnormal ? kAbnormalStatus : 1);
}

} // namespace records
