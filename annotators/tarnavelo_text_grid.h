// The text reader: t-input.txt into a grid of up to 5000 lines of 50 two-byte cells.
#pragma once

#include "tarnavelo_formats.h"
#include "tarnavelo_input.h"

namespace tarnavelo {

// The text as the program reads it: a grid of lines, `lines` of them read; rows past them are
// never looked at.
struct TextGrid {
  // First, so that it shares a page with the first lines instead of faulting in one of its own.
  int lines;
  Line grid[kMaxLines];
};

// Reads the text into the grid, `nx1` cells a line: the program's file, or the bytes the input
// holds. The number of lines read, which `lines` holds too.
int read_text_grid(TextGrid& text, int nx1, const Input& input = {kTextFile});

} // namespace tarnavelo
