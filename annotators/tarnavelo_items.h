// The receiving items of a read of a row of cells, syllable fields or integers: the row, as one
// array item.
#pragma once

#include "records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tarnavelo {

template <class Element, std::size_t N>
std::array<records::Item, 1> character_items(std::span<Element, N> row, std::size_t count = N) {
  static_assert(sizeof(Element) == sizeof row[0].bytes, "the row's bytes lie side by side");
  return {records::Item::characters(row[0].bytes, sizeof row[0].bytes, count)};
}

template <class Element, std::size_t N>
std::array<records::Item, 1> character_items(Element (&row)[N], std::size_t count = N) {
  return character_items(std::span<Element, N>(row), count);
}

template <std::size_t N>
std::array<records::Item, 1> integer_items(std::span<std::int32_t, N> row) {
  return {records::Item::numbers(row.data(), N)};
}

} // namespace tarnavelo
