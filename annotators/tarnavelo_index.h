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

class CharacterIndex;

// The readings of one cell: none, one, or a run of several, each a syllable position.
class CellReadings {
public:
  bool empty() const { return entry_ == 0; }
  bool several() const { return entry_ >= kSeveral; }
  std::size_t size() const;
  // The one reading, of a cell that has neither none nor several.
  int only() const { return entry_ - 1; }
  // Every reading, of a cell that has several.
  std::span<const std::uint16_t> all() const;

private:
  friend class CharacterIndex;
  // A cell's entry in the index, two bytes: 0 for a cell that `chars` lacks; its syllable
  // position plus one for a cell with one reading; kSeveral plus where its run starts for a cell
  // with several.
  static constexpr std::uint16_t kSeveral = 0x8000;
  CellReadings(const CharacterIndex& index, std::uint16_t entry) : index_(index), entry_(entry) {}

  const CharacterIndex& index_;
  std::uint16_t entry_;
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
  CellReadings readings_of(Cell cell) const { return {*this, entries_[slot_of(cell)]}; }

private:
  friend class CellReadings;
  // Each entry as CellReadings reads it; while the index is built, first the count of the cell's
  // entries in `chars`.
  static constexpr std::uint16_t kSeveral = CellReadings::kSeveral;
  // A run of several readings: their count, then their syllable positions in the order of
  // `chars`, so that the count shares its cache line with the first of them. At most one run for
  // every two entries of `chars`.
  static constexpr int kRunsSize = kCharacterCount + kCharacterCount / 2;
  static_assert(kRunsSize <= kSeveral && kZeroReading + 1 < kSeveral);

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
  std::uint16_t entries_[kCellValues];
  std::uint16_t runs_[kRunsSize];
  // The cells of the text the index is built for, a bit each.
  std::uint64_t in_text_[kCellValues / kSlotsPerWord];
  // While an index for a text is built: the positions in `chars` of the text's cells.
  std::uint16_t indexed_[kCharacterCount];
};

inline std::size_t CellReadings::size() const {
  return empty() ? 0 : several() ? index_.runs_[entry_ - kSeveral] : 1;
}

inline std::span<const std::uint16_t> CellReadings::all() const {
  const std::uint16_t* run = index_.runs_ + (entry_ - kSeveral);
  return {run + 1, run[0]};
}

} // namespace tarnavelo
