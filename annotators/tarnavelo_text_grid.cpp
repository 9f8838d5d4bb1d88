// The text reader: `t-input.txt` into a grid, up to 5000 lines of 50 two-byte cells.
#include "tarnavelo_text_grid.h"

#include "records.h"
#include "tarnavelo_items.h"
#include "tarnavelo_layouts.h"

namespace tarnavelo {

// A last line that lacks its line feed is still a line of the text.
int read_text_grid(TextGrid& text, int nx1, const Input& input) {
  open_input(kTextUnit, input);
  int ny1 = 0;
  for (Line& row : text.grid) {
    auto cells = character_items(row, static_cast<std::size_t>(nx1));
    if (records::read_fixed(kTextUnit, layouts::text_line, cells, records::AtEnd::keep_last_line) ==
        records::kEndOfFile)
      break;
    ++ny1;
  }
  records::close_unit(kTextUnit);
  text.lines = ny1;
  return ny1;
}

} // namespace tarnavelo
