// The receiving items of a read of a row of cells, syllable fields or integers.
#pragma once

#include "records.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarnavelo {

template <class Element, std::size_t N>
std::array<records::Item, N> character_items(Element (&row)[N]) {
  std::array<records::Item, N> items;
  for (std::size_t i = 0; i < N; ++i)
    items[i] = records::Item::characters(row[i].bytes, sizeof row[i].bytes);
  return items;
}

template <std::size_t N> std::array<records::Item, N> integer_items(std::int32_t (&row)[N]) {
  std::array<records::Item, N> items;
  for (std::size_t i = 0; i < N; ++i)
    items[i] = records::Item::number(row[i]);
  return items;
}

} // namespace tarnavelo
