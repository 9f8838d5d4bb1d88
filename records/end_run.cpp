#include "diagnostic.h"
#include "end_trap.h"
#include "layer.h"
#include "signals.h"

namespace records {

namespace {
EndTrap end_trap = nullptr;
} // namespace

void set_end_trap(EndTrap trap) { end_trap = trap; }

[[noreturn]] void finish_run(int status) {
  if (end_trap != nullptr)
    end_trap({status, layer.fatal_code, layer.fatal_context, diagnostic::written()});
  if (status == kAbnormalStatus)
    platform::abort_process();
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
