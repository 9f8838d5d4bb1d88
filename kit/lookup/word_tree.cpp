// Adding a word to the prefix tree.
#include "lookup/word_tree.h"

namespace kit {

bool WordTree::add(std::u32string_view word, const std::vector<std::string>& syllables) {
  std::uint32_t node = 0;
  for (char32_t c : word) {
    auto [child, added] =
        children_.try_emplace(edge(node, c), static_cast<std::uint32_t>(word_of_.size()));
    if (added)
      word_of_.push_back(-1);
    node = child->second;
  }
  if (word_of_[node] >= 0)
    return false;
  word_of_[node] = static_cast<std::int32_t>(syllables_.size());
  syllables_.push_back(syllables);
  return true;
}

} // namespace kit
