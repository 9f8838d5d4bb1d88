// Making the prefix tree of the source's words.
#include "lookup/word_tree.h"

#include <algorithm>

namespace kit {

WordTree::WordTree(const std::vector<SourceWord>& words, SyllablePool& syllables) {
  // Each word's characters' syllables, each once, in the order of the word's readings.
  std::vector<std::vector<std::vector<std::string_view>>> of_character;
  std::size_t all = 0;
  for (const SourceWord& word : words) {
    std::uint32_t node = 0;
    for (char32_t c : word.characters) {
      auto [child, added] =
          children_.try_emplace(edge(node, c), static_cast<std::uint32_t>(word_of_.size()));
      if (added)
        word_of_.push_back(-1);
      node = child;
    }
    if (word_of_[node] < 0) {
      word_of_[node] = static_cast<std::int32_t>(of_character.size());
      of_character.emplace_back();
    }
    std::vector<std::vector<std::string_view>>& characters =
        of_character[static_cast<std::size_t>(word_of_[node])];
    characters.resize(std::max(characters.size(), word.syllables.size()));
    for (std::size_t i = 0; i < word.syllables.size(); ++i) {
      const std::string_view syllable = syllables.keep(word.syllables[i]);
      if (std::find(characters[i].begin(), characters[i].end(), syllable) == characters[i].end()) {
        characters[i].push_back(syllable);
        ++all;
      }
    }
  }
  // Room for all first, so that the spans stay where they point.
  syllables_.reserve(all);
  readings_.resize(of_character.size());
  for (std::size_t w = 0; w < of_character.size(); ++w) {
    for (const std::vector<std::string_view>& character : of_character[w]) {
      const std::size_t at = syllables_.size();
      syllables_.insert(syllables_.end(), character.begin(), character.end());
      readings_[w].of_character.emplace_back(syllables_.data() + at, character.size());
    }
  }
}

} // namespace kit
