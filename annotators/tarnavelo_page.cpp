// The page: each line's characters, then the readings of each of them, found through the index.
#include "records.h"
#include "tarnavelo.h"
#include "tarnavelo_layouts.h"

namespace tarnavelo {

namespace {

void write_mark(std::string_view mark) { records::write_list(kPageUnit, mark); }

// The text's cells and the dictionary's syllables were read as fields, which never hold a line
// feed, and the reading past the counts is zeros.
void write_reading(const Syllable& reading) {
  records::write_fixed(kPageUnit, layouts::blank_then_character,
                       records::LineFreeText(reading.view()));
}

void write_characters(const Line& word, int nx1) {
  for (int i = 0; i < nx1; ++i) {
    if (!word[i].blank())
      records::write_fixed(kPageUnit, layouts::single_character,
                           records::LineFreeText(word[i].view()));
  }
}

// One reading, a group of them in the order of the dictionary, or the mark of none.
void write_readings_of(const Conversion& run, Cell cell) {
  CellReadings readings = run.index.readings_of(cell);
  std::size_t f = readings.size();
  if (f == 0) {
    write_mark(kNoReading);
  } else if (f == 1) {
    write_reading(run.dictionary.listgdh[readings.only()]);
  } else {
    write_mark(kGroupOpen);
    for (std::uint16_t s : readings.all())
      write_reading(run.dictionary.listgdh[s]);
    write_mark(kGroupClose);
  }
}

} // namespace

[[gnu::flatten]] void write_page(const Conversion& run, int ny1, int nx1) {
  records::open_unit(kPageUnit, kPageFile);
  write_mark(kPageHeader);
  Line word;
  for (int j = 0; j < ny1; ++j) {
    for (int i = 0; i < nx1; ++i)
      word[i] = run.text.grid[j][i];
    write_characters(word, nx1);
    write_mark(kLineBreak);
    for (int i = 0; i < nx1; ++i) {
      if (!word[i].blank())
        write_readings_of(run, word[i]);
    }
    write_mark(kPageLineEnd);
  }
  write_mark(kPageFooter);
  records::close_unit(kPageUnit);
}

} // namespace tarnavelo
