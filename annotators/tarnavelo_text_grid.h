// The text reader: t-input.txt into a grid of up to 5000 lines of 50 two-byte cells.
#pragma once

#include "tarnavelo_formats.h"
#include "tarnavelo_grid.h"
#include "tarnavelo_input.h"

namespace tarnavelo {

// Reads the text into the grid, `nx1` cells a line: the program's file, or the bytes the input
// holds. The number of lines read, which `lines` holds too.
int read_text_grid(TextGrid& text, int nx1, const Input& input = {kTextFile});

} // namespace tarnavelo
