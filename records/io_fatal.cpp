/*
 * Ends the run on a failure: writes the context with the code's text, then, once the layer is set
 * up, what the latest statement was doing, and leaves the rest to end_run.
 */
#include "diagnostic.h"
#include "layer.h"
#include "platform.h"
#include "signals.h"

namespace records {

namespace {

void put_message_line(int code, std::string_view context) {
  diagnostic::put(context);
  diagnostic::put(": ");
  // One number carries three kinds of code: 0 to 99 go to the platform for their text, -1 is the
  // end of a file, 100 to 132 are the layer's own. Anything else is shown as a number, as in
  // "illegal error number 133".
  if (code >= 0 && code <= 99) {
    diagnostic::put(platform::error_text(code));
  } else if (code == -1) {
    diagnostic::put("end of file");
  } else if (code >= 100 && code <= 132) {
    diagnostic::put(error_code_text(code));
  } else {
    diagnostic::put("illegal error number ");
    diagnostic::put_number(code);
  }
  diagnostic::end_line();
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
  if (statement.has_text_form) {
    diagnostic::put("last format: ");
    diagnostic::put(statement.text_form);
    diagnostic::end_line();
  }
  // This line is left open: the " IO" that io_fatal passes to end_run completes it.
  diagnostic::put(statement.direction == Direction::reading ? "lately reading" : "lately writing");
  diagnostic::put(" sequential formatted external");
}

} // namespace

void io_fatal(int code, std::string_view context) {
  enter_final_stage();
  layer.fatal_code = code;
  layer.fatal_context = context;
  put_message_line(code, context);
  if (layer.fatal_called) {
    diagnostic::put("io_fatal: already called once in this run; aborting");
    platform::abort_process();
  }
  // Raised before the steps below, so that a failure met in them reaches the abort above instead
  // of going round again.
  layer.fatal_called = true;
  if (layer.set_up)
    put_statement_lines();
  layer.statement_in_progress = false;
  end_run(" IO", true);
}

} // namespace records
