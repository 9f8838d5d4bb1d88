// The run and its end: the entry routine, stop_run, the exit hook that releases every unit,
// io_fatal with the texts of the layer's codes, the diagnostic lines on standard error, and
// run_catching_end, which turns a run's end into a value.
#include "layer.h"
#include "platform.h"
#include "signals.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace records {

namespace {

// Whether a run_catching_end is under way. The run's end is then thrown to it where the process
// would end, after the exit hook has released the units, and the diagnostic is kept for it
// instead of written to standard error.
bool catching_end = false;

// The end that run_catching_end catches.
struct Thrown {
  CaughtEnd end;
};

// What was written to standard error, for run_catching_end.
char kept_diagnostic[4096];
std::size_t kept_diagnostic_length = 0;

void keep_diagnostic(std::string_view text) {
  std::size_t room = sizeof kept_diagnostic - kept_diagnostic_length;
  std::size_t size = text.size() < room ? text.size() : room;
  std::memcpy(kept_diagnostic + kept_diagnostic_length, text.data(), size);
  kept_diagnostic_length += size;
}

void exit_hook_at_exit() { exit_hook(); }

// Where the process ends, with the exit hook already run.
[[noreturn]] void finish_run(int status) {
  if (catching_end)
    throw Thrown{{status, layer.fatal_failure, {kept_diagnostic, kept_diagnostic_length}}};
  if (status == kAbnormalStatus)
    platform::abort_process();
  // The normal end is always on the program's own path and may end as C++ programs do; the
  // others may be on a signal's, where only the bare process exit is safe.
  if (status == 0)
    std::exit(0);
  platform::exit_process(status);
}

// The texts of the layer's own codes that it can raise; null for any other code.
const char* text_of(ErrorCode code) {
  switch (code) {
    case ErrorCode::end_of_file:
      return "end of file";
    case ErrorCode::null_file_name:
      return "null file name";
    case ErrorCode::truncation_failed:
      return "truncation failed in endfile";
    case ErrorCode::out_of_free_space:
      return "out of free space";
    case ErrorCode::read_unexpected_character:
      return "read unexpected character";
    case ErrorCode::cant_read_file:
      return "can't read file";
    case ErrorCode::cant_write_file:
      return "can't write file";
    case ErrorCode::io_recursion:
      return "I/O started while already doing I/O";
  }
  return nullptr;
}

void put_statement_lines() {
  const Unit& unit = unit_table[statement.unit];
  diagnostic::put("apparent state: unit ");
  diagnostic::put_number(statement.unit);
  diagnostic::put(" ");
  if (unit.named()) {
    diagnostic::put("named ");
    diagnostic::put(unit.name());
  } else {
    diagnostic::put("(unnamed)");
  }
  diagnostic::end_line();
  if (statement.form != TextForm::none) {
    diagnostic::put("last format: ");
    diagnostic::put(statement.shown_text_form());
    diagnostic::end_line();
  }
  diagnostic::put(statement.direction == Direction::reading ? "lately reading" : "lately writing");
  diagnostic::put(" sequential formatted external");
}

// The message line has been written: the rest of the diagnostic, and the abnormal end.
[[noreturn]] void end_fatally(Failure failure) {
  if (layer.fatal_called) {
    diagnostic::put("io_fatal: already called once in this run; aborting");
    platform::abort_process();
  }
  layer.fatal_called = true;
  layer.fatal_failure = failure;
  if (layer.set_up)
    put_statement_lines();
  layer.statement_in_progress = false;
  end_run(" IO", true);
}

} // namespace

std::string_view context_text(Context context) {
  switch (context) {
    case Context::open:
      return "open";
    case Context::read_start:
      return "read start";
    case Context::read:
      return "read";
    case Context::fmt:
      return "fmt";
    case Context::write_start:
      return "write start";
    case Context::list_output_start:
      return "list output start";
    case Context::write:
      return "write";
    case Context::endfile:
      return "endfile";
    case Context::malloc_failure:
      return "malloc failure";
    case Context::io_recursion:
      return "I/O recursion";
  }
  return "io";
}

namespace diagnostic {

void put(std::string_view text) {
  keep_diagnostic(text);
  while (!catching_end && !text.empty()) {
    int error = 0;
    std::int64_t count =
        platform::write_file(platform::standard_error(), text.data(), text.size(), error);
    if (count <= 0 && !(count < 0 && platform::is_interrupted(error)))
      return;
    if (count > 0)
      text.remove_prefix(static_cast<std::size_t>(count));
  }
}

void put_number(int value) {
  char digits[12];
  auto converted = std::to_chars(digits, digits + sizeof digits, value);
  put({digits, static_cast<std::size_t>(converted.ptr - digits)});
}

void end_line() { put(platform::standard_streams_are_text() ? "\r\n" : "\n"); }

} // namespace diagnostic

void start_run(void (*program)()) {
  platform::open_missing_standard_handles();
  platform::install_signal_handlers(on_signal);
  set_up_layer();
  std::atexit(exit_hook_at_exit);
  program();
  stop_run("");
}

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

void exit_hook() {
  if (!layer.set_up)
    return;
  layer.statement_in_progress = false;
  if (layer.exit_hook_ran)
    return;
  layer.exit_hook_ran = true;
  release_every_unit(Failures::ignored);
}

void end_run(std::string_view text, bool abnormal) {
  enter_final_stage();
  diagnostic::put(text);
  diagnostic::end_line();
  exit_hook();
  finish_run(abnormal ? kAbnormalStatus : 1);
}

void io_fatal(ErrorCode code, Context context) {
  enter_final_stage();
  diagnostic::put(context_text(context));
  diagnostic::put(": ");
  if (const char* text = text_of(code)) {
    diagnostic::put(text);
  } else {
    diagnostic::put("illegal error number ");
    diagnostic::put_number(static_cast<int>(code));
  }
  diagnostic::end_line();
  end_fatally({code, context});
}

void io_fatal(PlatformError error, Context context) {
  enter_final_stage();
  diagnostic::put(context_text(context));
  diagnostic::put(": ");
  diagnostic::put(platform::error_text(error.number));
  diagnostic::end_line();
  end_fatally({error, context});
}

void reset_layer() {
  layer.exit_hook_ran = false;
  layer.set_up = true;
  exit_hook();
  layer = LayerState{};
  statement = Statement{};
  forget_record();
  reset_signal_state();
  kept_diagnostic_length = 0;
  set_up_layer();
}

std::string_view CaughtEnd::message() const {
  std::string_view line = std::string_view(diagnostic).substr(0, diagnostic.find('\n'));
  if (line.ends_with('\r'))
    line.remove_suffix(1);
  return line;
}

std::optional<CaughtEnd> run_catching_end(const std::function<void()>& action) {
  bool outer = catching_end;
  catching_end = true;
  std::optional<CaughtEnd> caught;
  try {
    action();
  } catch (Thrown& thrown) {
    caught = std::move(thrown.end);
  }
  catching_end = outer;
  return caught;
}

} // namespace records
