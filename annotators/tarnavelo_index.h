// Where each cell stands in `chars`: the positions of every cell, grouped by cell and in the
// order of the list, so that a lookup costs its matches instead of a pass over the whole list.
#pragma once

#include "tarnavelo_formats.h"

#include <cstdint>
#include <cstring>
#include <span>

namespace tarnavelo {

class CharacterIndex {
public:
  // Zero-filled, like the program's other tables, until it is built.
  void build(const Cell (&listc)[kCharacterCount]);
  // The positions k (from 0) of the entries of `chars` equal to the cell, in ascending order.
  std::span<const std::uint16_t> positions_of(Cell cell) const {
    std::uint16_t slot = slot_of(cell);
    return {positions_ + first_[slot], positions_ + first_[slot + 1]};
  }

private:
  // Where a cell's run is found: its two bytes as they lie, which any order of the runs allows and
  // which costs a lookup no shifts.
  static std::uint16_t slot_of(Cell cell) {
    std::uint16_t both;
    std::memcpy(&both, cell.bytes, 2);
    return both;
  }

  static constexpr int kCellValues = 65536;
  // first_[c] to first_[c + 1] is the run of `positions_` that holds the cell of value c.
  std::uint16_t first_[kCellValues + 1];
  std::uint16_t positions_[kCharacterCount];
};

} // namespace tarnavelo
