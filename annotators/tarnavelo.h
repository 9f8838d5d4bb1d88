// The conversion: the dictionary loaded, its characters indexed, the text read into its grid, and
// the page that follows each line of the text with the readings of its characters.
#pragma once

#include "tarnavelo_dictionary.h"
#include "tarnavelo_formats.h"
#include "tarnavelo_index.h"
#include "tarnavelo_text_grid.h"

namespace tarnavelo {

// The tables a conversion fills, zero-filled at the start. The program keeps one, with static
// storage; the tests, the fuzzers and the benchmark's reference each their own.
struct Conversion {
  Dictionary dictionary;
  CharacterIndex index;
  TextGrid text;
};

// Writes the page of the first `ny1` lines of the conversion's grid.
void write_page(const Conversion& run, int ny1, int nx1);

// What runs between reading the text and writing the page: the program's console report.
using TextReport = void (*)(int ny1);
using PageWriter = void (*)(const Conversion& run, int ny1, int nx1);
// The conversion, without the banner and the closing report: the dictionary, its index, the
// text, `report` (when given), and the page. The number of lines read.
int convert(Conversion& run, TextReport report = nullptr, PageWriter page = write_page);
// The program: the banner, the conversion with its console report, and the normal end.
void run_conversion();

} // namespace tarnavelo
