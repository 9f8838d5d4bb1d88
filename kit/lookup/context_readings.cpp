// Counting the readings of the source's words by surroundings, and taking the favoured one.
#include "lookup/context_readings.h"

#include <algorithm>
#include <functional>

namespace kit {

namespace {

WordPlace place_in_word(std::size_t i, std::size_t length) {
  if (length == 1)
    return WordPlace::alone;
  return i == 0 ? WordPlace::first : i + 1 == length ? WordPlace::last : WordPlace::inside;
}

} // namespace

ContextReadings::ContextReadings(const std::vector<SourceWord>& words, SyllablePool& syllables) {
  // Each time a syllable stands in some surroundings, then, sorted, the same together.
  struct Seen {
    std::uint64_t surroundings;
    std::string_view syllable; // kept once, so that the same syllable is the same view
  };
  std::vector<Seen> seen;
  for (const SourceWord& word : words) {
    const std::u32string& characters = word.characters;
    for (std::size_t i = 0; i < characters.size(); ++i) {
      const std::string_view syllable = syllables.keep(word.syllables[i]);
      seen.push_back({place_key(characters[i], place_in_word(i, characters.size())), syllable});
      if (i > 0)
        seen.push_back({beside_key(characters[i], characters[i - 1], Side::before), syllable});
      if (i + 1 < characters.size())
        seen.push_back({beside_key(characters[i], characters[i + 1], Side::after), syllable});
    }
  }
  std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) {
    return a.surroundings != b.surroundings ? a.surroundings < b.surroundings
                                            : std::less<>()(a.syllable.data(), b.syllable.data());
  });
  for (std::size_t i = 0; i < seen.size(); ++i) {
    const bool new_run = i == 0 || seen[i].surroundings != seen[i - 1].surroundings;
    if (new_run) {
      runs_.try_emplace(seen[i].surroundings, static_cast<std::uint32_t>(starts_.size()));
      starts_.push_back(static_cast<std::uint32_t>(counts_.size()));
    }
    if (!new_run && seen[i].syllable.data() == seen[i - 1].syllable.data())
      ++counts_.back().times;
    else
      counts_.push_back({seen[i].syllable, 1});
  }
  starts_.push_back(static_cast<std::uint32_t>(counts_.size()));
}

int ContextReadings::times(std::uint64_t surroundings, std::string_view syllable) const {
  const std::uint32_t* run = runs_.find(surroundings);
  if (run == nullptr)
    return 0;
  for (std::uint32_t i = starts_[*run]; i < starts_[*run + 1]; ++i) {
    if (counts_[i].syllable == syllable)
      return counts_[i].times;
  }
  return 0;
}

std::size_t ContextReadings::favoured(char32_t c, WordPlace place, char32_t before, char32_t after,
                                      std::span<const std::string_view> readings) const {
  if (readings.size() < 2)
    return 0;
  auto score = [&](std::string_view syllable) {
    int neighbours = (before == 0 ? 0 : times(beside_key(c, before, Side::before), syllable)) +
                     (after == 0 ? 0 : times(beside_key(c, after, Side::after), syllable));
    return std::pair{neighbours, times(place_key(c, place), syllable)};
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
