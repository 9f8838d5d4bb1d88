// A seam for tests, fuzzers and the readers that run the program's loaders in-process: the
// run's end, caught instead of ending the process, and a fresh layer for the next run.
#pragma once

#include "records.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace records {

struct RunEnd {
  int status;                     // 0 for stop_run, 1 for a signal, 134 for an abnormal end
  std::optional<Failure> failure; // what io_fatal was given, after an abnormal end
  std::string_view diagnostic;    // everything written to standard error
};

// The trap is called after the exit hook has released the units, where the process would end;
// it must not return (a test throws). While a trap is set, the diagnostic is kept for it and not
// written to standard error. Null puts back the real end.
using EndTrap = void (*)(const RunEnd& end);
void set_end_trap(EndTrap trap);

// A fresh layer, as at the start of a run: every unit released and the standard units bound
// again, every flag and the diagnostic cleared.
void reset_layer();

// A run's end, kept as a value.
struct CaughtEnd {
  int status;
  std::optional<Failure> failure;
  std::string diagnostic;
  // The diagnostic's first line, without its line end: what went wrong.
  std::string_view message() const;
};

// Runs `action` with the end trap set: nothing when it returns, or the end it came to. The trap
// that was set before is set again after.
std::optional<CaughtEnd> run_catching_end(const std::function<void()>& action);

} // namespace records
