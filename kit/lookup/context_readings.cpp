// Counting the readings of the source's words by surroundings, and taking the favoured one.
#include "lookup/context_readings.h"

#include "lookup/groups.h"

#include <algorithm>

namespace kit {

namespace {

WordPlace place_in_word(std::size_t i, std::size_t length) {
  if (length == 1)
    return WordPlace::alone;
  return i == 0 ? WordPlace::first : i + 1 == length ? WordPlace::last : WordPlace::inside;
}

} // namespace

ContextReadings::ContextReadings(const std::vector<SourceWord>& words, SyllablePool& syllables) {
  // Each time a syllable stands in some surroundings: the surroundings' run, the runs numbered
  // in the order they first come, and the syllable, kept once, so that the same syllable is the
  // same view. Room for all at once: a character stands at its place, and beside each of its
  // neighbours.
  std::size_t times_seen = 0;
  for (const SourceWord& word : words)
    times_seen += 3 * word.characters.size();
  std::vector<std::uint32_t> seen_runs;
  std::vector<std::string_view> seen_syllables;
  seen_runs.reserve(times_seen);
  seen_syllables.reserve(times_seen);
  std::uint32_t run_count = 0;
  auto see = [&](std::uint64_t surroundings, std::string_view syllable) {
    auto [run, added] = runs_.try_emplace(surroundings, run_count);
    run_count += added;
    seen_runs.push_back(run);
    seen_syllables.push_back(syllable);
  };
  for (const SourceWord& word : words) {
    const std::u32string& characters = word.characters;
    for (std::size_t i = 0; i < characters.size(); ++i) {
      const std::string_view syllable = syllables.keep(word.syllables[i]);
      see(place_key(characters[i], place_in_word(i, characters.size())), syllable);
      if (i > 0)
        see(beside_key(characters[i], characters[i - 1], Side::before), syllable);
      if (i + 1 < characters.size())
        see(beside_key(characters[i], characters[i + 1], Side::after), syllable);
    }
  }
  // Each run's syllables counted, its few distinct ones found by a look along it.
  const Groups by_run(seen_runs, run_count);
  starts_.reserve(by_run.size() + 1);
  // At most one count for each time seen: room the counts never reach is never touched, and
  // costs no memory, where growing would copy them.
  counts_.reserve(seen_syllables.size());
  for (std::size_t run = 0; run < by_run.size(); ++run) {
    const auto run_counts = static_cast<std::ptrdiff_t>(counts_.size());
    starts_.push_back(static_cast<std::uint32_t>(run_counts));
    for (std::uint32_t seen : by_run.of(run)) {
      const std::string_view syllable = seen_syllables[seen];
      auto counted = std::find_if(
          counts_.begin() + run_counts, counts_.end(),
          [&](const SyllableCount& count) { return count.syllable.data() == syllable.data(); });
      if (counted != counts_.end())
        ++counted->times;
      else
        counts_.push_back({syllable, 1});
    }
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
