// The sequence of the conversion's phases, which every run of it takes: the program, the
// full-scan reference, the tests and the fuzzers.
#include "tarnavelo.h"
#include "tarnavelo_text_grid.h"

#include <span>

namespace tarnavelo {

int convert(Conversion& run, TextReport report, PageWriter page) {
  extract(run.dictionary);
  const int nx1 = kCellsPerLine;
  int ny1 = read_text_grid(run.text, nx1);
  // Indexed once the text is read, for its cells alone when they are few.
  run.index.build(run.dictionary,
                  std::span<const Line>(run.text.grid, static_cast<std::size_t>(ny1)));
  if (report != nullptr)
    report(ny1);
  page(run, ny1, nx1);
  return ny1;
}

} // namespace tarnavelo
