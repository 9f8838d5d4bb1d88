// Where each cell stands in `chars`: the positions of every cell, grouped by cell and in the
// order of the list, so that a lookup costs its matches instead of a pass over the whole list.
#pragma once

#include "tarnavelo_formats.h"

#include <cstdint>
#include <span>

namespace tarnavelo {

class CharacterIndex {
public:
  // Zero-filled, like the program's other tables, until it is built.
  void build(const Cell (&listc)[kCharacterCount]);
  // The positions k (from 0) of the entries of `chars` equal to the cell, in ascending order.
  std::span<const std::uint16_t> positions_of(Cell cell) const {
    std::uint16_t key = cell.key();
    return {positions_ + first_[key], positions_ + first_[key + 1]};
  }

private:
  static constexpr int kCellValues = 65536;
  // first_[c] to first_[c + 1] is the run of `positions_` that holds the cell of value c.
  std::uint16_t first_[kCellValues + 1];
  std::uint16_t positions_[kCharacterCount];
};

} // namespace tarnavelo
