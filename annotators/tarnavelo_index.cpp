// The index of `chars`: each cell's count, then its readings placed in the order of the list.
#include "tarnavelo_index.h"

#include "tarnavelo_dictionary.h"

namespace tarnavelo {

void CharacterIndex::build(const Dictionary& dictionary, std::span<const Line> text) {
  const bool for_text = !text.empty() && text.size() * kCellsPerLine < kCharacterCount;
  // The positions in `chars` of the cells indexed, in ascending order: every position, or those
  // of the text's cells, kept in indexed_.
  int indexed = kCharacterCount;
  if (for_text) {
    for (const Line& line : text) {
      for (Cell cell : line) {
        std::uint16_t slot = slot_of(cell);
        in_text_[slot / kSlotsPerWord] |= std::uint64_t{1} << slot % kSlotsPerWord;
      }
    }
    indexed = 0;
    for (int k = 0; k < kCharacterCount; ++k) {
      std::uint16_t slot = slot_of(dictionary.chars[k]);
      if ((in_text_[slot / kSlotsPerWord] >> slot % kSlotsPerWord & 1) != 0) {
        ++entries_[slot];
        indexed_[indexed++] = static_cast<std::uint16_t>(k);
      }
    }
  } else {
    for (const Cell& cell : dictionary.chars)
      ++entries_[slot_of(cell)];
  }
  auto position = [&](int n) { return for_text ? indexed_[n] : n; };
  // A cell with several entries gets its run laid out where the runs reach when its first entry
  // comes, its count replaced by where the run starts. The run's head counts the readings placed
  // in it, and is their count once all are placed.
  std::uint16_t laid_out = 0;
  auto place = [&](int k, int reading) {
    std::uint16_t& entry = entries_[slot_of(dictionary.chars[k])];
    if (entry == 1) {
      entry = static_cast<std::uint16_t>(reading + 1);
      return;
    }
    if (entry < kSeveral) {
      std::uint16_t count = entry;
      entry = static_cast<std::uint16_t>(kSeveral + laid_out);
      laid_out = static_cast<std::uint16_t>(laid_out + 1 + count);
    }
    std::uint16_t* run = runs_ + (entry - kSeveral);
    run[1 + run[0]++] = static_cast<std::uint16_t>(reading);
  };
  int next = 0;
  for_each_group(dictionary, [&](int s, int first, int size) {
    for (; next < indexed && position(next) < first + size; ++next)
      place(position(next), s);
  });
  for (; next < indexed; ++next)
    place(position(next), kZeroReading);
}

} // namespace tarnavelo
