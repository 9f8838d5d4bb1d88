// The dictionary loader: the four sections of `t-grid1.dat` read into the loader's tables,
// then flattened and expanded into the caller's lists of characters and readings.
#include "records.h"
#include "tarnavelo.h"
#include "tarnavelo_items.h"
#include "tarnavelo_layouts.h"

namespace tarnavelo {

namespace {

// The character rows, as read.
Cell gdc[kCharacterRows][kFieldsPerRow];
// The syllable rows, as read.
Syllable gdh[kSyllableRows][kFieldsPerRow];
// The count rows, as read: count s is the number of characters that have syllable s.
std::int32_t count[kSyllableRows][kFieldsPerRow];
// The syllables in reading order.
Syllable listgdh[kSyllableCount];
// The counts in reading order.
std::int32_t listct[kSyllableCount];

// Every failure ends the run; only the end met at a record's own end comes back, and the
// dictionary has no use for it. The trailer's value is read and never used.
void read_sections() {
  using records::AtEnd;
  for (auto& row : gdc)
    records::read_fixed(kDictionaryUnit, layouts::dictionary_row, character_items(row),
                        AtEnd::fatal);
  for (auto& row : gdh)
    records::read_fixed(kDictionaryUnit, layouts::dictionary_row, character_items(row),
                        AtEnd::fatal);
  for (auto& row : count)
    records::read_fixed(kDictionaryUnit, layouts::count_row, integer_items(row), AtEnd::fatal);
  std::int32_t max = 0;
  records::Item trailer[] = {records::Item::number(max)};
  records::read_fixed(kDictionaryUnit, layouts::trailer, trailer, AtEnd::fatal);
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

void extract(Cell (&listc)[kCharacterCount], Syllable (&listh)[kCharacterCount]) {
  records::open_unit(kDictionaryUnit, kDictionaryFile);
  read_sections();
  records::close_unit(kDictionaryUnit);
  flatten(listc);
  expand(listh);
}

} // namespace tarnavelo
