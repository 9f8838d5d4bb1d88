// Counting the readings of the source's words by surroundings, and of its characters' examples
// by neighbours, and taking the favoured one.
#include "lookup/context_readings.h"

#include "lookup/groups.h"
#include "text/characters.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace kit {

namespace {

WordPlace place_in_word(std::size_t i, std::size_t length) {
  if (length == 1)
    return WordPlace::alone;
  return i == 0 ? WordPlace::first : i + 1 == length ? WordPlace::last : WordPlace::inside;
}

// The parts of speech of function words, which stand alone in a sentence: 助 副 介 連 代.
bool is_function_part(std::string_view part) {
  for (std::string_view function : {"助", "副", "介", "連", "代"}) {
    if (part.starts_with(function))
      return true;
  }
  return false;
}

} // namespace

ContextReadings::ContextReadings(const std::vector<SourceWord>& words,
                                 const std::vector<SourceUsage>& usages, SyllablePool& syllables) {
  // Each time a syllable stands in some surroundings: the surroundings' run, the runs numbered
  // in the order they first come, and the syllable, kept once, so that the same syllable is the
  // same view. Room for the words' at once: a character stands at its place, and beside each of
  // its neighbours; the usages' are fewer.
  std::size_t times_seen = 0;
  for (const SourceWord& word : words)
    times_seen += 3 * word.characters.size();
  std::vector<std::uint32_t> seen_runs;
  std::vector<std::string_view> seen_syllables;
  std::vector<bool> seen_other; // counted in other_times
  seen_runs.reserve(times_seen);
  seen_syllables.reserve(times_seen);
  seen_other.reserve(times_seen);
  std::uint32_t run_count = 0;
  auto see = [&](std::uint64_t surroundings, std::string_view syllable, bool other = false) {
    auto [run, added] = runs_.try_emplace(surroundings, run_count);
    run_count += added;
    seen_runs.push_back(run);
    seen_syllables.push_back(syllable);
    seen_other.push_back(other);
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
  // A character's usages: that the character's own entry gives the reading, whether it is a
  // function word's, and each Han neighbour that the character has in the reading's examples
  // (punctuation after a character says little of which reading it takes, and misleads).
  std::u32string example;
  for (const SourceUsage& usage : usages) {
    if (usage.headword.size() != 1 || usage.syllables.size() != 1)
      continue;
    const char32_t c = usage.headword[0];
    const std::string_view syllable = syllables.keep(usage.syllables[0]);
    see(own_key(c), syllable);
    if (std::any_of(usage.parts.begin(), usage.parts.end(), is_function_part))
      see(own_key(c), syllable, true);
    for (const std::string& sentence : usage.examples) {
      example.clear();
      for (std::size_t at = 0; at < sentence.size();) {
        const utf8::Decoded decoded = utf8::decode(sentence, at);
        example += decoded.valid ? decoded.code_point : U'\0';
        at += decoded.length;
      }
      auto neighbour = [&](std::size_t i) { return is_han(example[i]); };
      for (std::size_t i = 0; i < example.size(); ++i) {
        if (example[i] != c)
          continue;
        if (i > 0 && neighbour(i - 1))
          see(beside_key(c, example[i - 1], Side::before), syllable, true);
        if (i + 1 < example.size() && neighbour(i + 1))
          see(beside_key(c, example[i + 1], Side::after), syllable, true);
      }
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
          counts_.begin() + run_counts, counts_.end(), [&](const SyllableCount& count) {
            // A syllable kept once is the same view wherever it stands.
            assert((count.syllable == syllable) == (count.syllable.data() == syllable.data()));
            return count.syllable.data() == syllable.data();
          });
      if (counted == counts_.end())
        counted = counts_.insert(counts_.end(), {syllable, 0, 0});
      ++(seen_other[seen] ? counted->other_times : counted->times);
    }
  }
  starts_.push_back(static_cast<std::uint32_t>(counts_.size()));
}

std::span<const ContextReadings::SyllableCount>
ContextReadings::counts_of(std::uint64_t surroundings) const {
  const std::uint32_t* run = runs_.find(surroundings);
  if (run == nullptr)
    return {};
  return std::span(counts_).subspan(starts_[*run], starts_[*run + 1] - starts_[*run]);
}

const ContextReadings::SyllableCount*
ContextReadings::count_of(std::span<const SyllableCount> counts, std::string_view syllable) {
  // A syllable is kept once: the same syllable is the same view.
  for (const SyllableCount& count : counts) {
    assert((count.syllable == syllable) == (count.syllable.data() == syllable.data()));
    if (count.syllable.data() == syllable.data())
      return &count;
  }
  return nullptr;
}

Favoured ContextReadings::favoured(char32_t c, const Surroundings& surroundings,
                                   std::span<const std::string_view> readings) const {
  if (readings.size() < 2)
    return {0, false};
  // Each surroundings' counts found once, for all the readings. A neighbour in the line is one
  // in the run as well where it stands outside words, and the examples hold Han neighbours only.
  auto beside = [&](char32_t neighbour, Side side) {
    return is_han(neighbour) ? counts_of(beside_key(c, neighbour, side))
                             : std::span<const SyllableCount>();
  };
  const std::span<const SyllableCount> before = beside(surroundings.line_before, Side::before);
  const std::span<const SyllableCount> after = beside(surroundings.line_after, Side::after);
  const bool before_in_run = surroundings.before != 0;
  const bool after_in_run = surroundings.after != 0;
  const std::span<const SyllableCount> own = counts_of(own_key(c));
  const std::span<const SyllableCount> place = counts_of(place_key(c, surroundings.place));
  // A function word's reading, for a character standing alone, unless all are.
  std::size_t functions = 0;
  if (surroundings.place == WordPlace::alone) {
    for (std::string_view syllable : readings) {
      const SyllableCount* count = count_of(own, syllable);
      functions += count != nullptr && count->other_times > 0;
    }
  }
  const bool narrowed = functions > 0 && functions < readings.size();
  // Compared in this order: the narrowing, the examples' neighbours, the words', the
  // character's own entries, then its place in the words.
  auto score = [&](std::string_view syllable) {
    const SyllableCount* by_before = count_of(before, syllable);
    const SyllableCount* by_after = count_of(after, syllable);
    const SyllableCount* by_own = count_of(own, syllable);
    const SyllableCount* at_place = count_of(place, syllable);
    return std::array{
        narrowed && by_own != nullptr && by_own->other_times > 0 ? 1 : 0,
        (by_before ? by_before->other_times : 0) + (by_after ? by_after->other_times : 0),
        (by_before && before_in_run ? by_before->times : 0) +
            (by_after && after_in_run ? by_after->times : 0),
        by_own != nullptr ? 1 : 0,
        at_place ? at_place->times : 0,
    };
  };
  std::size_t best = 0;
  auto best_score = score(readings[0]);
  bool tied = true; // every reading so far scores as the first
  for (std::size_t i = 1; i < readings.size(); ++i) {
    const auto s = score(readings[i]);
    tied = tied && s == best_score;
    if (s > best_score) {
      best = i;
      best_score = s;
    }
  }
  return {best, !tied};
}

} // namespace kit
