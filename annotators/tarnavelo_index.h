// Where each cell stands in `chars`: the positions of every cell, grouped by cell and in the
// order of the list, so that a lookup costs its matches instead of a pass over the whole list.
#pragma once

#include "tarnavelo.h"

#include <cstdint>
#include <span>

namespace tarnavelo {

void index_chars(const Cell (&listc)[kCharacterCount]);
// The positions k (from 0) of the entries of `chars` equal to the cell, in ascending order.
std::span<const std::uint16_t> positions_of(Cell cell);

} // namespace tarnavelo
