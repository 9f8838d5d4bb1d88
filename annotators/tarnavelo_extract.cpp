// The dictionary loader: the four sections of `t-grid1.dat` read into the loader's tables,
// then flattened and expanded into the caller's lists of characters and readings.
#include "records.h"
#include "tarnavelo_dictionary.h"
#include "tarnavelo_dictionary_layout.h"
#include "tarnavelo_items.h"
#include "tarnavelo_layouts.h"

#include <algorithm>
#include <type_traits>

namespace tarnavelo {

namespace {

// Every failure ends the run; only the end met at a record's own end comes back, and the
// dictionary has no use for it.
void read_row(Dictionary& d, const records::Layout& layout, std::span<const records::Item> items) {
  records::read_fixed(kDictionaryUnit, layout, items, records::AtEnd::fatal);
  ++d.lines_read;
}

// The tables hold a row for each line of their section.
static_assert(std::extent_v<decltype(Dictionary::gdc)> == kCharacterSection.lines);
static_assert(std::extent_v<decltype(Dictionary::gdh)> == kSyllableSection.lines);
static_assert(std::extent_v<decltype(Dictionary::count)> == kCountSection.lines);

void read_sections(Dictionary& d) {
  d.lines_read = 0;
  for (auto& row : d.gdc)
    read_row(d, layouts::dictionary_row, character_items(row));
  for (auto& row : d.gdh)
    read_row(d, layouts::dictionary_row, character_items(row));
  for (auto& row : d.count)
    read_row(d, layouts::count_row, integer_items(row));
  records::Item trailer[] = {records::Item::number(d.max)};
  read_row(d, layouts::trailer, trailer);
}

void flatten(Dictionary& d, Cell (&listc)[kCharacterCount]) {
  int k = 0;
  for (int j = 0; j < kCharacterRows; ++j) {
    for (int i = 0; i < kFieldsPerRow; ++i, ++k) {
      listc[k] = d.gdc[j][i];
      if (j < kSyllableRows) {
        d.listgdh[k] = d.gdh[j][i];
        d.listct[k] = d.count[j][i];
      }
    }
  }
}

// Counts that add up to more than the list holds stop filling it when it is full.
void expand(Dictionary& d, Syllable (&listh)[kCharacterCount]) {
  for_each_group(
      d, [&](int s, int first, int size) { std::fill_n(listh + first, size, d.listgdh[s]); });
}

} // namespace

void extract(Dictionary& dictionary, const Input& input) {
  open_input(kDictionaryUnit, input);
  read_sections(dictionary);
  records::close_unit(kDictionaryUnit);
  flatten(dictionary, dictionary.chars);
  expand(dictionary, dictionary.sound);
}

} // namespace tarnavelo
