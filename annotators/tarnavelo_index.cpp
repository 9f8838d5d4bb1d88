// The index of `chars`: a counting sort of its positions by cell.
#include "tarnavelo_index.h"

namespace tarnavelo {

void CharacterIndex::build(const Cell (&listc)[kCharacterCount]) {
  for (std::uint16_t& start : first_)
    start = 0;
  for (const Cell& cell : listc)
    ++first_[slot_of(cell)];
  std::uint16_t total = 0;
  for (std::uint16_t& start : first_) {
    total = static_cast<std::uint16_t>(total + start);
    start = total;
  }
  // Each run now ends where the next begins; filling from the back leaves every run ascending
  // and its start where it belongs.
  for (int k = kCharacterCount - 1; k >= 0; --k)
    positions_[--first_[slot_of(listc[k])]] = static_cast<std::uint16_t>(k);
}

} // namespace tarnavelo
