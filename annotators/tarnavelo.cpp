// The program's flow and its console report.
#include "tarnavelo.h"
#include "records.h"

namespace tarnavelo {

namespace {

// Prints the console messages around a single conversion, all as list records on standard output,
// and hands the conversion its mid-run report as a callback.
constexpr int kConsole = records::kStandardOutputUnit;

void say(std::initializer_list<records::ListItem> items) { records::write_list(kConsole, items); }

void write_banner() {
  say({"========="});
  say({"Tarnavelo"});
  say({"========="});
  say({"Written by the Tarnavelo contributors"});
  say({});
  say({"website :-  " TARNAVELO_WEBSITE});
  say({"Email   :-  " TARNAVELO_EMAIL});
  say({});
  say({""});
  say({});
  say({"Converts Big5 text into Hakka syllables."});
  say({});
}

// Called by convert once the text is read and indexed but before the page is written.
void report_text_read(int ny1) {
  say({"t-input.txt file has been read."});
  say({});
  say({ny1, " lines of text, conversion in progress, please wait"});
  say({});
}

// The program's one conversion, zero-filled at program start.
Conversion conversion;

} // namespace

void run_conversion() {
  write_banner();
  convert(conversion, report_text_read);
  // Reached only once the page is written and its unit closed; a dictionary that fails to load
  // ends the run earlier.
  say({"The output file has been successfully created."});
  say({"Please open the file t-output.htm in your browser."});
  records::stop_run("");
}

} // namespace tarnavelo
