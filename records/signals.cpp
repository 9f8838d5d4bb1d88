// The signal handlers' decisions: end the run now, or note the signal for the operation under
// way to act on when it is done.
#include "signals.h"

#include "layer.h"

#include <csignal>

namespace records {

namespace {

volatile std::sig_atomic_t busy_depth = 0;
volatile std::sig_atomic_t pending_signal = 0; // 0, or the signal plus one
volatile std::sig_atomic_t ending = 0;
volatile std::sig_atomic_t waiting_in_call = 0;

// Between two operations of the layer, or in the one call that waits on another process.
bool may_end_now() { return busy_depth == 0 || (busy_depth == 1 && waiting_in_call != 0); }

const char* line_for(platform::Signal signal) {
  switch (signal) {
    case platform::Signal::floating_point:
      return "Floating Exception";
    case platform::Signal::abort:
      return "IOT Trap";
    case platform::Signal::interrupt:
      return "Interrupt";
    case platform::Signal::terminate:
      break;
  }
  return "Killed";
}

bool ends_abnormally(platform::Signal signal) {
  return signal == platform::Signal::floating_point || signal == platform::Signal::abort;
}

[[noreturn]] void end_by_signal(platform::Signal signal) {
  end_run(line_for(signal), ends_abnormally(signal));
}

} // namespace

void on_signal(platform::Signal signal, bool sent) {
  if (may_end_now() && ending == 0)
    end_by_signal(signal);
  if (sent) {
    pending_signal = static_cast<std::sig_atomic_t>(signal) + 1;
    return;
  }
  // A fault inside the layer itself: its state cannot be trusted to close the units.
  enter_final_stage();
  diagnostic::put(line_for(signal));
  diagnostic::end_line();
  platform::abort_process();
}

bool may_retry_interrupted_call() {
  if (pending_signal == 0)
    return true;
  if (ending != 0) {
    pending_signal = 0;
    return false;
  }
  if (busy_depth <= 1)
    end_by_signal(static_cast<platform::Signal>(pending_signal - 1));
  return true; // the signal waits for the end of the outer operation
}

void enter_final_stage() {
  ending = 1;
  busy_depth = busy_depth + 1;
}

void reset_signal_state() {
  busy_depth = 0;
  pending_signal = 0;
  ending = 0;
  waiting_in_call = 0;
}

Waiting::Waiting() {
  waiting_in_call = 1;
  if (pending_signal != 0 && ending == 0 && may_end_now())
    end_by_signal(static_cast<platform::Signal>(pending_signal - 1));
}

Waiting::~Waiting() { waiting_in_call = 0; }

LayerBusy::LayerBusy() { busy_depth = busy_depth + 1; }

LayerBusy::~LayerBusy() {
  busy_depth = busy_depth - 1;
  if (busy_depth == 0 && pending_signal != 0)
    end_by_signal(static_cast<platform::Signal>(pending_signal - 1));
}

} // namespace records
