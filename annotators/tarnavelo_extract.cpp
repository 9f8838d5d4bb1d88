// The dictionary loader: the four sections of `t-grid1.dat` read into the loader's tables,
// then flattened and expanded into the caller's lists of characters and readings.
#include "records.h"
#include "tarnavelo.h"
#include "tarnavelo_items.h"
#include "tarnavelo_layouts.h"
#include "tarnavelo_loader.h"

namespace tarnavelo {

Cell gdc[kCharacterRows][kFieldsPerRow];
Syllable gdh[kSyllableRows][kFieldsPerRow];
std::int32_t count[kSyllableRows][kFieldsPerRow];
std::int32_t max;
Syllable listgdh[kSyllableCount];
std::int32_t listct[kSyllableCount];
int lines_read;

namespace {

// Every failure ends the run; only the end met at a record's own end comes back, and the
// dictionary has no use for it.
void read_row(const records::Layout& layout, std::span<const records::Item> items) {
  records::read_fixed(kDictionaryUnit, layout, items, records::AtEnd::fatal);
  ++lines_read;
}

void read_sections() {
  lines_read = 0;
  for (auto& row : gdc)
    read_row(layouts::dictionary_row, character_items(row));
  for (auto& row : gdh)
    read_row(layouts::dictionary_row, character_items(row));
  for (auto& row : count)
    read_row(layouts::count_row, integer_items(row));
  records::Item trailer[] = {records::Item::number(max)};
  read_row(layouts::trailer, trailer);
}

void flatten(Cell (&listc)[kCharacterCount]) {
  int k = 0;
  for (int j = 0; j < kCharacterRows; ++j) {
    for (int i = 0; i < kFieldsPerRow; ++i, ++k) {
      listc[k] = gdc[j][i];
      if (j < kSyllableRows) {
        listgdh[k] = gdh[j][i];
        listct[k] = count[j][i];
      }
    }
  }
}

// Counts that add up to more than the list holds stop filling it when it is full.
void expand(Syllable (&listh)[kCharacterCount]) {
  int h = 0;
  for (int s = 0; s < kSyllableCount; ++s) {
    for (std::int32_t n = 0; n < listct[s] && h < kCharacterCount; ++n)
      listh[h++] = listgdh[s];
  }
}

} // namespace

void extract(Cell (&listc)[kCharacterCount], Syllable (&listh)[kCharacterCount],
             std::string_view file) {
  records::open_unit(kDictionaryUnit, file);
  read_sections();
  records::close_unit(kDictionaryUnit);
  flatten(listc);
  expand(listh);
}

} // namespace tarnavelo
