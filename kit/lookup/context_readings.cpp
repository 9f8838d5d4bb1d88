// Counting the readings of the source's words by surroundings, and taking the favoured one.
#include "lookup/context_readings.h"

namespace kit {

namespace {

WordPlace place_in_word(std::size_t i, std::size_t length) {
  if (length == 1)
    return WordPlace::alone;
  return i == 0 ? WordPlace::first : i + 1 == length ? WordPlace::last : WordPlace::inside;
}

} // namespace

ContextReadings::ContextReadings(const std::vector<SourceWord>& words) {
  for (const SourceWord& word : words) {
    const std::u32string& characters = word.characters;
    for (std::size_t i = 0; i < characters.size(); ++i) {
      const std::string& syllable = word.syllables[i];
      ++counts_.entry(place_key(characters[i], place_in_word(i, characters.size())))[syllable];
      if (i > 0)
        ++counts_.entry(beside_key(characters[i], characters[i - 1], Side::before))[syllable];
      if (i + 1 < characters.size())
        ++counts_.entry(beside_key(characters[i], characters[i + 1], Side::after))[syllable];
    }
  }
}

int ContextReadings::times(std::uint64_t beside, std::string_view syllable) const {
  const Counts* found_counts = counts_.find(beside);
  if (found_counts == nullptr)
    return 0;
  auto found = found_counts->find(syllable);
  return found == found_counts->end() ? 0 : found->second;
}

std::size_t ContextReadings::favoured(char32_t c, WordPlace place, char32_t before, char32_t after,
                                      std::span<const std::string_view> readings) const {
  if (readings.size() < 2)
    return 0;
  const Counts* place_counts = counts_.find(place_key(c, place));
  auto score = [&](std::string_view syllable) {
    int neighbours = (before == 0 ? 0 : times(beside_key(c, before, Side::before), syllable)) +
                     (after == 0 ? 0 : times(beside_key(c, after, Side::after), syllable));
    int at_place = 0;
    if (place_counts != nullptr) {
      auto found = place_counts->find(syllable);
      at_place = found == place_counts->end() ? 0 : found->second;
    }
    return std::pair{neighbours, at_place};
  };
  std::size_t best = 0;
  auto best_score = score(readings[0]);
  for (std::size_t i = 1; i < readings.size(); ++i) {
    if (auto s = score(readings[i]); s > best_score) {
      best = i;
      best_score = s;
    }
  }
  return best;
}

} // namespace kit
