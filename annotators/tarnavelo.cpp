#include "tarnavelo.h"

#include "records.h"
#include "tarnavelo_index.h"

namespace tarnavelo {

Cell chars[kCharacterCount];
Syllable sound[kCharacterCount];
Line grid[kMaxLines];

namespace {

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

} // namespace

void run_conversion() {
  write_banner();
  extract(chars, sound);
  index_chars(chars);
  const int nx1 = kCellsPerLine;
  int ny1 = read_text_grid(nx1);
  say({"t-input.txt file has been read."});
  say({});
  records::close_unit(kTextUnit);
  say({ny1, " lines of text, conversion in progress, please wait"});
  say({});
  write_page(ny1, nx1);
  say({"The output file has been successfully created."});
  say({"Please open the file t-output.htm in your browser."});
  records::stop_run("");
}

} // namespace tarnavelo
