// The index of `chars`: each cell's count, then its readings placed in the order of the list.
#include "tarnavelo_index.h"

#include "tarnavelo_dictionary.h"

namespace tarnavelo {

void CharacterIndex::build(const Dictionary& dictionary) {
  for (const Cell& cell : dictionary.chars)
    ++entries_[slot_of(cell)].count;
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
  int reached = 0;
  for_each_group(dictionary, [&](int s, int first, int size) {
    for (int k = first; k < first + size; ++k)
      place(k, s);
    reached = first + size;
  });
  for (int k = reached; k < kCharacterCount; ++k)
    place(k, kZeroReading);
}

} // namespace tarnavelo
