// Adding a word's reading to the prefix tree.
#include "lookup/word_tree.h"

#include <algorithm>

namespace kit {

bool WordTree::add(std::u32string_view word, std::vector<std::string_view> syllables) {
  std::uint32_t node = 0;
  for (char32_t c : word) {
    auto [child, added] =
        children_.try_emplace(edge(node, c), static_cast<std::uint32_t>(word_of_.size()));
    if (added)
      word_of_.push_back(-1);
    node = child;
  }
  if (word_of_[node] < 0) {
    word_of_[node] = static_cast<std::int32_t>(readings_.size());
    readings_.emplace_back();
  }
  WordReadings& word_readings = readings_[static_cast<std::size_t>(word_of_[node])];
  std::vector<std::vector<std::string_view>>& readings = word_readings.readings;
  if (std::find(readings.begin(), readings.end(), syllables) != readings.end())
    return false;
  std::vector<std::vector<std::string_view>>& of_character = word_readings.of_character;
  of_character.resize(std::max(of_character.size(), syllables.size()));
  for (std::size_t i = 0; i < syllables.size(); ++i) {
    if (std::find(of_character[i].begin(), of_character[i].end(), syllables[i]) ==
        of_character[i].end())
      of_character[i].push_back(syllables[i]);
  }
  readings.push_back(std::move(syllables));
  return true;
}

} // namespace kit
