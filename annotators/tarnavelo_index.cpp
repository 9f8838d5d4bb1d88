// The index of `chars`: each cell's count, then its readings placed in the order of the list.
#include "tarnavelo_index.h"

#include "tarnavelo_dictionary.h"

namespace tarnavelo {

void CharacterIndex::build(const Dictionary& dictionary, std::span<const Line> text) {
  const bool for_text = !text.empty() && text.size() * kCellsPerLine < kCharacterCount;
  if (for_text) {
    for (const Line& line : text) {
      for (Cell cell : line) {
        std::uint16_t slot = slot_of(cell);
        in_text_[slot / kSlotsPerWord] |= std::uint64_t{1} << slot % kSlotsPerWord;
      }
    }
  }
  int indexed = 0;
  for (int k = 0; k < kCharacterCount; ++k) {
    std::uint16_t slot = slot_of(dictionary.chars[k]);
    if (!for_text || (in_text_[slot / kSlotsPerWord] >> slot % kSlotsPerWord & 1) != 0) {
      ++entries_[slot].count;
      indexed_[indexed++] = static_cast<std::uint16_t>(k);
    }
  }
  // A cell's run is laid out where the runs reach when its first entry comes; until then its end
  // is 0, and once laid out never again, since placing its first reading moves the end past it.
  std::uint16_t laid_out = 0;
  auto place = [&](int k, int reading) {
    Entry& entry = entries_[slot_of(dictionary.chars[k])];
    if (entry.count == 1) {
      entry.only_or_end = static_cast<std::uint16_t>(reading);
      return;
    }
    if (entry.only_or_end == 0) {
      entry.only_or_end = laid_out;
      laid_out = static_cast<std::uint16_t>(laid_out + entry.count);
    }
    runs_[entry.only_or_end++] = static_cast<std::uint16_t>(reading);
  };
  int next = 0;
  for_each_group(dictionary, [&](int s, int first, int size) {
    for (; next < indexed && indexed_[next] < first + size; ++next)
      place(indexed_[next], s);
  });
  for (; next < indexed; ++next)
    place(indexed_[next], kZeroReading);
}

} // namespace tarnavelo
