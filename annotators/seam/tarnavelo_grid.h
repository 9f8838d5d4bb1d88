// The text as the program reads it from t-input.txt: up to 5000 lines of 50 two-byte cells.
#pragma once

#include "tarnavelo_formats.h"

namespace tarnavelo {

// The text as the program reads it: a grid of lines, `lines` of them read; rows past them are
// never looked at.
struct TextGrid {
  // First, so that it shares a page with the first lines instead of faulting in one of its own.
  int lines;
  Line grid[kMaxLines];
};

} // namespace tarnavelo
