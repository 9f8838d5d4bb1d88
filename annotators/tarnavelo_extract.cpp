// The dictionary loader: the four sections of `t-grid1.dat` read straight into their lists, and
// the readings written out for the readers.
#include "records.h"
#include "tarnavelo_dictionary.h"
#include "tarnavelo_dictionary_layout.h"
#include "tarnavelo_items.h"
#include "tarnavelo_layouts.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <span>
#include <type_traits>

namespace tarnavelo {

namespace {

// Every failure ends the run; only the end met at a record's own end comes back, and the
// dictionary has no use for it.
void read_row(Dictionary& d, const records::Layout& layout, std::span<const records::Item> items) {
  records::read_fixed(kDictionaryUnit, layout, items, records::AtEnd::fatal);
  ++d.lines_read;
}

// A section's list, a row of its fields at a time: row j is entries 20 j to 20 j + 19.
template <class Element, std::size_t N>
std::span<Element, kFieldsPerRow> row_of(Element (&list)[N], int j) {
  return std::span<Element, kFieldsPerRow>(list + j * kFieldsPerRow, kFieldsPerRow);
}

// The lists hold a row for each line of their section.
static_assert(std::extent_v<decltype(Dictionary::chars)> == kCharacterSection.fields());
static_assert(std::extent_v<decltype(Dictionary::listgdh)> >= kSyllableSection.fields());
static_assert(std::extent_v<decltype(Dictionary::listct)> == kCountSection.fields());
static_assert(largest_in_columns(kCountSection.field_width) <=
                  std::numeric_limits<std::int16_t>::max() &&
              smallest_in_columns(kCountSection.field_width) >=
                  std::numeric_limits<std::int16_t>::min());

void read_sections(Dictionary& d) {
  d.lines_read = 0;
  for (int j = 0; j < kCharacterSection.lines; ++j)
    read_row(d, layouts::dictionary_row, character_items(row_of(d.chars, j)));
  for (int j = 0; j < kSyllableSection.lines; ++j)
    read_row(d, layouts::dictionary_row, character_items(row_of(d.listgdh, j)));
  for (int j = 0; j < kCountSection.lines; ++j) {
    std::int32_t counts[kFieldsPerRow];
    read_row(d, layouts::count_row, integer_items(std::span(counts)));
    std::copy(std::begin(counts), std::end(counts), row_of(d.listct, j).begin());
  }
  records::Item trailer[] = {records::Item::number(d.max)};
  read_row(d, layouts::trailer, trailer);
}

} // namespace

void extract(Dictionary& dictionary, const Input& input) {
  open_input(kDictionaryUnit, input);
  read_sections(dictionary);
  records::close_unit(kDictionaryUnit);
}

// Counts that add up to more than the list holds stop filling it when it is full.
void expand(ExpandedDictionary& d) {
  for_each_group(
      d, [&](int s, int first, int size) { std::fill_n(d.sound + first, size, d.listgdh[s]); });
}

} // namespace tarnavelo
