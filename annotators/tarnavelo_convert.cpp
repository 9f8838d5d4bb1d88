// The conversion's tables and the sequence of its phases, which every run of it takes: the
// program, the full-scan reference, the tests and the fuzzers.
#include "tarnavelo.h"
#include "tarnavelo_index.h"

namespace tarnavelo {

Cell chars[kCharacterCount];
Syllable sound[kCharacterCount];
Line grid[kMaxLines];

int convert(TextReport report, PageWriter page) {
  extract(chars, sound);
  index_chars(chars);
  const int nx1 = kCellsPerLine;
  int ny1 = read_text_grid(nx1);
  if (report != nullptr)
    report(ny1);
  page(ny1, nx1);
  return ny1;
}

} // namespace tarnavelo
