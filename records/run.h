// A seam for tests and fuzzers: the run's end, caught in-process instead of ending the process,
// and a fresh layer for the next run.
#pragma once

#include <string_view>

namespace records {

struct RunEnd {
  int status;                  // 0 for stop_run, 1 for a signal, 134 for an abnormal end
  int code;                    // the code given to io_fatal: a platform error number, or the
  bool platform_error;         // number of one of the layer's own codes
  std::string_view context;    // the context given to io_fatal
  std::string_view diagnostic; // everything written to standard error
};

// The trap is called after the exit hook has released the units, where the process would end;
// it must not return (a test throws). While a trap is set, the diagnostic is kept for it and not
// written to standard error. Null puts back the real end.
using EndTrap = void (*)(const RunEnd& end);
void set_end_trap(EndTrap trap);

// A fresh layer, as at the start of a run: every unit released and the standard units bound
// again, every flag and the diagnostic cleared.
void reset_layer();

} // namespace records
