// The receiving items of a read of a row of cells, syllable fields or integers: the row, as one
// array item.
#pragma once

#include "records.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarnavelo {

template <class Element, std::size_t N>
std::array<records::Item, 1> character_items(Element (&row)[N], std::size_t count = N) {
  static_assert(sizeof(Element) == sizeof row[0].bytes, "the row's bytes lie side by side");
  return {records::Item::characters(row[0].bytes, sizeof row[0].bytes, count)};
}

template <std::size_t N> std::array<records::Item, 1> integer_items(std::int32_t (&row)[N]) {
  return {records::Item::numbers(row, N)};
}

} // namespace tarnavelo
