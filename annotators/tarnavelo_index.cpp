// The index of `chars`: a counting sort of its positions by cell.
#include "tarnavelo_index.h"

namespace tarnavelo {

namespace {

constexpr int kCellValues = 65536;

// first[c] to first[c + 1] is the run of `positions` that holds the cell of value c.
std::uint16_t first[kCellValues + 1];
std::uint16_t positions[kCharacterCount];

} // namespace

void index_chars(const Cell (&listc)[kCharacterCount]) {
  for (std::uint16_t& start : first)
    start = 0;
  for (const Cell& cell : listc)
    ++first[cell.key()];
  std::uint16_t total = 0;
  for (std::uint16_t& start : first) {
    total = static_cast<std::uint16_t>(total + start);
    start = total;
  }
  // Each run now ends where the next begins; filling from the back leaves every run ascending
  // and its start where it belongs.
  for (int k = kCharacterCount - 1; k >= 0; --k)
    positions[--first[listc[k].key()]] = static_cast<std::uint16_t>(k);
}

std::span<const std::uint16_t> positions_of(Cell cell) {
  std::uint16_t key = cell.key();
  return {positions + first[key], positions + first[key + 1]};
}

} // namespace tarnavelo
