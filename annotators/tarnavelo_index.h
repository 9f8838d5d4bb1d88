// Each cell's readings, found in one step: for every cell of `chars`, the syllable positions that
// the counts give its entries, in the order of the list, so that a lookup costs its matches
// instead of a pass over the whole list.
#pragma once

#include "tarnavelo_formats.h"

#include <cstdint>
#include <cstring>
#include <span>

namespace tarnavelo {

struct Dictionary;

// The reading of the entries of `chars` past those the counts reach: a syllable position past
// the section's, whose field stays zero bytes.
inline constexpr int kZeroReading = kSyllableCount;

// The readings of one cell: none, one, or a run of several, each a syllable position.
class CellReadings {
public:
  std::size_t size() const { return count_; }
  // The one reading, when there is exactly one.
  std::uint16_t only() const { return only_or_end_; }
  // Every reading, when there are several.
  std::span<const std::uint16_t> all() const {
    return {run_end_ - count_, static_cast<std::size_t>(count_)};
  }

private:
  friend class CharacterIndex;
  CellReadings(std::uint16_t count, std::uint16_t only_or_end, const std::uint16_t* run_end)
      : count_(count), only_or_end_(only_or_end), run_end_(run_end) {}

  std::uint16_t count_;
  std::uint16_t only_or_end_;
  const std::uint16_t* run_end_;
};

class CharacterIndex {
public:
  // Built once, on an index as it starts: zero-filled, like the program's other tables (a static
  // one, or one made with `new CharacterIndex()`). Only the entries of the cells that `chars`
  // holds are written, and only the runs of the cells with several readings.
  //
  // Given the lines of a text that holds fewer cells than `chars`, the index is built for the
  // cells of that text alone, which are all that its page looks up: marking them costs less
  // than the passes over the whole list spare, and the entries it writes are that many fewer.
  void build(const Dictionary& dictionary, std::span<const Line> text = {});

  // The cell's readings; for an index built for a text, the cell must be one of the text's.
  CellReadings readings_of(Cell cell) const {
    const Entry& entry = entries_[slot_of(cell)];
    return {entry.count, entry.only_or_end, runs_ + entry.only_or_end};
  }

private:
  // A cell's entry: how many entries of `chars` hold it; with one, its syllable position; with
  // several, where its run of syllable positions ends.
  struct Entry {
    std::uint16_t only_or_end;
    std::uint16_t count;
  };

  // The cell's two bytes as they lie, turned: on a little-endian machine the lead byte is high,
  // and since the dictionary's characters share few lead bytes their entries lie together in a
  // few pages of the table. One load and one rotation, where the code takes two loads.
  static std::uint16_t slot_of(Cell cell) {
    std::uint16_t both;
    std::memcpy(&both, cell.bytes, 2);
    return static_cast<std::uint16_t>(both << 8 | both >> 8);
  }

  static constexpr int kCellValues = 65536;
  static constexpr int kSlotsPerWord = 64;
  Entry entries_[kCellValues];
  std::uint16_t runs_[kCharacterCount];
  // The cells of the text the index is built for, a bit each.
  std::uint64_t in_text_[kCellValues / kSlotsPerWord];
  // While it is built: the positions in `chars` of the cells it indexes, in ascending order.
  std::uint16_t indexed_[kCharacterCount];
};

} // namespace tarnavelo
