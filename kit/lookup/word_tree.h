// The source's words as a prefix tree: from a point of a line, the words that start there are
// found in one walk as long as the longest of the source's words that the line follows there,
// however long the source's other words are. A word may have several readings, in the source's
// order.
#pragma once

#include "lookup/flat_index.h"
#include "lookup/syllable_pool.h"
#include "source/dictionary_source.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// A word's readings, as its characters show them: of each character, the syllables that the
// word's readings give it, each once, the commonest reading's first.
struct WordReadings {
  std::span<const std::span<const std::string_view>> of_character;
  bool own = false; // a person's own word, over every other it overlaps (segmentation.h)
};

class WordTree {
public:
  // The source's words, each reading's syllables kept in `syllables`; those of `own` are a
  // person's own.
  WordTree(const std::vector<SourceWord>& words, SyllablePool& syllables,
           const std::set<std::u32string>& own = {});
  WordTree(const WordTree&) = delete; // its words' spans are of its own list
  WordTree& operator=(const WordTree&) = delete;

  // The characters of the longest word: no word that starts at a point of a line reaches
  // further.
  std::size_t longest() const { return longest_; }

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
  std::size_t longest_ = 0;
  std::vector<std::int32_t> word_of_ = {-1}; // each node's word, or -1; node 0 is the root
  std::vector<WordReadings> readings_;
  // Every word's characters' syllables side by side, which their spans are of: a text's words
  // come in any order, and a list in few cache lines answers sooner. The spans of each word's
  // characters side by side, too.
  std::vector<std::string_view> syllables_;
  std::vector<std::span<const std::string_view>> of_characters_;
};

} // namespace kit
