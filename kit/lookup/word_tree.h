// The source's words as a prefix tree: from a point of a line, the words that start there are
// found in one walk as long as the longest of the source's words that the line follows there,
// however long the source's other words are. A word may have several readings, in the source's
// order.
#pragma once

#include "lookup/flat_index.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kit {

// A word's readings: each a syllable for each of its characters, the commonest first; and each
// character's syllables in them, each once, in that order, as a character of the word shows
// them. Views of the syllables that the tree's maker keeps.
struct WordReadings {
  std::vector<std::vector<std::string_view>> readings;
  std::vector<std::vector<std::string_view>> of_character;
};

class WordTree {
public:
  // Adds a reading of a word; false when the word has that reading already.
  bool add(std::u32string_view word, std::vector<std::string_view> syllables);

  // Calls `found(length, readings)` for each word of the tree that `text` starts with, shortest
  // first.
  template <class Found> void words_starting(std::u32string_view text, Found found) const {
    std::uint32_t node = 0;
    for (std::size_t length = 1; length <= text.size(); ++length) {
      const std::uint32_t* child = children_.find(edge(node, text[length - 1]));
      if (child == nullptr)
        return;
      node = *child;
      if (std::int32_t word = word_of_[node]; word >= 0)
        found(length, readings_[static_cast<std::size_t>(word)]);
    }
  }

private:
  // A node's child by a character: the node's number above the character's 21 bits.
  static std::uint64_t edge(std::uint32_t node, char32_t c) {
    return static_cast<std::uint64_t>(node) << 21 | c;
  }

  FlatIndex children_;
  std::vector<std::int32_t> word_of_ = {-1}; // each node's word, or -1; node 0 is the root
  std::vector<WordReadings> readings_;
};

} // namespace kit
