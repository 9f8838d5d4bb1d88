// What the source's words say of the reading of a character that stands outside every word of a
// text: the reading the character takes beside the same neighbouring character in the source's
// words, and the one it takes at the same place in a word (first, inside or last). Such a
// character stands in a run of characters that no word covers, which is read as a word the
// source lacks: its place in the run and its neighbours there are its surroundings.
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

class ContextReadings {
public:
  // The surroundings of the words' characters, their syllables kept in `syllables`.
  ContextReadings(const std::vector<SourceWord>& words, SyllablePool& syllables);

  // Where `readings` (the character's, in the source's order) has the one that its surroundings
  // favour: the most often beside the same neighbours (0 where there is none), then the most
  // often at the same place. Where nothing favours one, the source's first: 0.
  std::size_t favoured(char32_t c, WordPlace place, char32_t before, char32_t after,
                       std::span<const std::string_view> readings) const;

private:
  // How often a syllable is a character's in one kind of surroundings.
  struct SyllableCount {
    std::string_view syllable;
    int times;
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
  int times(std::uint64_t surroundings, std::string_view syllable) const;

  // The counts of each surroundings side by side, a few syllables each: runs_ gives the number of
  // a surroundings' run, which starts at starts_[run] and ends where the next starts.
  FlatIndex runs_;
  std::vector<std::uint32_t> starts_;
  std::vector<SyllableCount> counts_;
};

} // namespace kit
