// Signals end the run, but never from inside an operation of the layer: while one is under way
// the handler only notes the signal, and the operation acts on it when it is done, when a
// system call that the signal interrupted (a read blocked on a pipe) comes back, or when a read
// goes on to the next part of the line it is reading.
#pragma once

#include "platform.h"

namespace records {

void on_signal(platform::Signal signal, bool sent);
// For a system call that a signal interrupted: ends the run if a signal waits and no other
// operation of the layer is under way. False when the run is already ending, so that the call
// gives up instead of waiting again (a second interrupt frees a run stuck writing to a pipe).
bool may_retry_interrupted_call();
// From here on the run is ending: later signals are noted and never acted on.
void enter_final_stage();
// For the tests, which end many runs in one process.
void reset_signal_state();

// Marks a call that waits on another process for as long as that one likes: a read of the line
// under way from the file (a pipe, a terminal, or a line that never ends), or the wait for
// another run to finish writing a file. The layer is consistent there: a signal that waits ends
// the run as the call begins, and one that comes while the call waits ends it there and then.
class Waiting {
public:
  Waiting();
  ~Waiting();
  Waiting(const Waiting&) = delete;
  Waiting& operator=(const Waiting&) = delete;
};

class LayerBusy {
public:
  LayerBusy();
  ~LayerBusy();
  LayerBusy(const LayerBusy&) = delete;
  LayerBusy& operator=(const LayerBusy&) = delete;
};

template <class Call> int retry_if_interrupted(Call call) {
  for (;;) {
    int error = call();
    if (!platform::is_interrupted(error) || !may_retry_interrupted_call())
      return error;
  }
}

} // namespace records
