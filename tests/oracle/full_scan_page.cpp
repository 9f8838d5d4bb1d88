// The full-scan page, the oracle of the tests and the benchmark.
#include "full_scan_page.h"

#include "records.h"
#include "tarnavelo.h"
#include "tarnavelo_layouts.h"

#include <algorithm>
#include <vector>

namespace tarnavelo::reference {

namespace {

// The reading of each entry of `chars`, as the counts assign them, and zero bytes past them.
std::vector<Syllable> readings_by_position(const Dictionary& dictionary) {
  std::vector<Syllable> sound(kCharacterCount, Syllable{});
  for_each_group(dictionary, [&](int s, int first, int size) {
    // Syllable s covers size consecutive entries from first: with first 4 and size 3, entries 4, 5
    // and 6 get listgdh[s]. A size of 0 fills nothing.
    std::fill_n(sound.begin() + first, size, dictionary.listgdh[s]);
  });
  return sound;
}

void write_readings(const Dictionary& dictionary, const std::vector<Syllable>& sound, int unit,
                    Cell cell) {
  const Cell* chars = dictionary.chars;
  // The matches are counted before anything is written, because the opening mark has to come
  // before the first reading and depends on there being more than one. A character entered twice
  // counts twice and has both readings written.
  int f = 0;
  for (int k = 0; k < kCharacterCount; ++k) {
    if (chars[k] == cell)
      ++f;
  }
  if (f == 0) {
    records::write_list(unit, {kNoReading});
    return;
  }
  if (f > 1)
    records::write_list(unit, {kGroupOpen});
  for (int k = 0; k < kCharacterCount; ++k) {
    if (chars[k] == cell)
      records::write_fixed(unit, layouts::blank_then_character, {sound[k].view()});
  }
  if (f > 1)
    records::write_list(unit, {kGroupClose});
}

} // namespace

void write_full_scan_page(const Conversion& run, int unit, std::string_view name, int ny1,
                          int nx1) {
  const Line* grid = run.text.grid;
  // The table is built once for the page, and its index k is the same as that of chars.
  const std::vector<Syllable> sound = readings_by_position(run.dictionary);
  records::open_unit(unit, name);
  records::write_list(unit, {kPageHeader});
  for (int j = 0; j < ny1; ++j) {
    for (int i = 0; i < nx1; ++i) {
      if (!grid[j][i].blank())
        records::write_fixed(unit, layouts::single_character, {grid[j][i].view()});
    }
    records::write_list(unit, {kLineBreak});
    // Blank cells are passed over here as in the loop above, so the readings follow the order of
    // the characters.
    for (int i = 0; i < nx1; ++i) {
      if (!grid[j][i].blank())
        write_readings(run.dictionary, sound, unit, grid[j][i]);
    }
    records::write_list(unit, {kPageLineEnd});
  }
  records::write_list(unit, {kPageFooter});
  records::close_unit(unit);
}

} // namespace tarnavelo::reference
