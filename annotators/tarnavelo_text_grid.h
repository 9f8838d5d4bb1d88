// The text reader: t-input.txt into a grid of up to 5000 lines of 50 two-byte cells.
#pragma once

#include "tarnavelo_formats.h"
#include "tarnavelo_input.h"

namespace tarnavelo {

// Reads the text into `grid`, `nx1` cells a line: the program's file, or the bytes the input
// holds. The number of lines read.
int read_text_grid(Line (&grid)[kMaxLines], int nx1, const Input& input = {kTextFile});

} // namespace tarnavelo
