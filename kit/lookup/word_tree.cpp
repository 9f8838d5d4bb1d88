// Making the prefix tree of the source's words.
#include "lookup/word_tree.h"

#include "lookup/groups.h"

#include <algorithm>
#include <cassert>

namespace kit {

WordTree::WordTree(const std::vector<SourceWord>& words, SyllablePool& syllables,
                   const std::set<std::u32string>& own) {
  // The tree's nodes, and the word each of the source's words is (a word listed with several
  // readings is one word).
  std::vector<std::uint32_t> word_of_listed;
  std::size_t all_syllables = 0, all_spans = 0;
  for (const SourceWord& listed : words) {
    std::uint32_t node = 0;
    for (char32_t c : listed.characters) {
      auto [child, added] =
          children_.try_emplace(edge(node, c), static_cast<std::uint32_t>(word_of_.size()));
      if (added)
        word_of_.push_back(-1);
      node = child;
    }
    if (word_of_[node] < 0) {
      word_of_[node] = static_cast<std::int32_t>(readings_.size());
      readings_.emplace_back();
      all_spans += listed.syllables.size(); // a span for each syllable of its first listing
    }
    word_of_listed.push_back(static_cast<std::uint32_t>(word_of_[node]));
    longest_ = std::max(longest_, listed.characters.size());
    all_syllables += listed.syllables.size();
  }
  // Each word's readings in the source's order.
  const Groups listings(word_of_listed, readings_.size());
  // Each character's syllables, each once, put side by side, and each word's characters' spans;
  // room for all first, so that the spans stay where they point.
  syllables_.reserve(all_syllables);
  of_characters_.reserve(all_spans);
  [[maybe_unused]] const std::string_view* syllables_room = syllables_.data();
  [[maybe_unused]] const std::span<const std::string_view>* spans_room = of_characters_.data();
  for (std::size_t w = 0; w < readings_.size(); ++w) {
    const std::span<const std::uint32_t> listed = listings.of(w);
    const std::size_t length = words[listed[0]].syllables.size();
    const std::size_t first_character = of_characters_.size();
    for (std::size_t i = 0; i < length; ++i) {
      const std::size_t at = syllables_.size();
      for (std::uint32_t reading : listed) {
        const std::string_view syllable = syllables.keep(words[reading].syllables[i]);
        if (std::find(syllables_.begin() + static_cast<std::ptrdiff_t>(at), syllables_.end(),
                      syllable) == syllables_.end())
          syllables_.push_back(syllable);
      }
      of_characters_.emplace_back(syllables_.data() + at, syllables_.size() - at);
    }
    readings_[w].of_character = std::span(of_characters_.data() + first_character, length);
    readings_[w].own = own.count(words[listed[0]].characters) > 0;
  }
  assert(syllables_.data() == syllables_room && of_characters_.data() == spans_room);
}

} // namespace kit
