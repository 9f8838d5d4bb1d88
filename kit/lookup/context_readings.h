// What the source says of the reading of a character that stands outside every word of a text:
// which of its readings its own entries give and which are function words' (助 副 介 連 代),
// which one its examples show beside the same neighbour, and, from the source's words, the one
// it takes beside the same neighbour and the one it takes at the same place in a word (first,
// inside or last). Such a character stands in a run of characters that no word covers, which is
// read as a word the source lacks: its place in the run and its neighbours there are its
// surroundings in the words'.
#pragma once

#include "lookup/flat_index.h"
#include "lookup/syllable_pool.h"
#include "source/dictionary_source.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// A character's place in a word, or in a run of characters outside words.
enum class WordPlace { alone, first, inside, last };

// Where a character outside words stands: its place in its run of characters outside words, its
// neighbours in that run, and those in the line, which an example may share (each 0 where there
// is none).
struct Surroundings {
  WordPlace place;
  char32_t before;
  char32_t after;
  char32_t line_before;
  char32_t line_after;
};

// The reading taken, and whether anything favoured it over another, or the first of readings
// that nothing told apart was taken.
struct Favoured {
  std::size_t index;
  bool weighed;
};

class ContextReadings {
public:
  // The surroundings of the words' characters and the characters' usages, their syllables kept
  // in `syllables`.
  ContextReadings(const std::vector<SourceWord>& words, const std::vector<SourceUsage>& usages,
                  SyllablePool& syllables);

  // Where `readings` (the character's, in the source's order, kept in the same `syllables`) has
  // the one that its surroundings favour. A character standing alone takes a function word's
  // reading where it has one and others too: such words stand alone, where the words' readings
  // are mostly content morphemes'. Then the reading whose examples most often have the same Han
  // neighbours in the line, then the one the words have most often beside the same neighbours in
  // the run, then one that the character's own entries give (its usages: a character outside words
  // is a word of its own), then the one the words have most often at the same place; where nothing
  // favours one, the first of those left.
  Favoured favoured(char32_t c, const Surroundings& surroundings,
                    std::span<const std::string_view> readings) const;

private:
  // How often a syllable is a character's in one kind of surroundings: beside a neighbour, in
  // the words and in the examples, so that one look finds both; at a place, in the words; under
  // the character's own key, in its own entries, and as a function word's.
  struct SyllableCount {
    std::string_view syllable;
    int times;
    int other_times;
  };
  enum class Side { before, after };

  // The surroundings as one number, a table's key: a character's 21 bits, then its neighbour's
  // and the side, or its place.
  static std::uint64_t beside_key(char32_t c, char32_t neighbour, Side side) {
    return std::uint64_t{c} << 22 | std::uint64_t{neighbour} << 1 | (side == Side::after);
  }
  // Above every key of the neighbours' (whose bits end at the 43rd).
  static std::uint64_t place_key(char32_t c, WordPlace place) {
    return std::uint64_t{1} << 44 | std::uint64_t{c} << 2 | static_cast<std::uint64_t>(place);
  }
  // The readings that the character's own entries give, not only its words: above the others.
  static std::uint64_t own_key(char32_t c) { return std::uint64_t{1} << 45 | c; }
  // The counts of one surroundings, none where the source never has it, and a syllable's there.
  std::span<const SyllableCount> counts_of(std::uint64_t surroundings) const;
  static const SyllableCount* count_of(std::span<const SyllableCount> counts,
                                       std::string_view syllable);

  // The counts of each surroundings side by side, a few syllables each: runs_ gives the number of
  // a surroundings' run, which starts at starts_[run] and ends where the next starts.
  FlatIndex runs_;
  std::vector<std::uint32_t> starts_;
  std::vector<SyllableCount> counts_;
};

} // namespace kit
