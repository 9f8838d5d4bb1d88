// The order of the syllable groups: greedy, and where that gives up more than it must, the order
// that keeps the most.
#include "source/syllable_order.h"

#include "source/most_kept.h"
#include "text/cp950.h"

#include <algorithm>
#include <functional>
#include <map>
#include <queue>
#include <string_view>

namespace kit {

namespace {

// The groups in order, each placed once none of the kept wants still needs it after a first
// not yet placed, the earliest of those first; where none is, the one that the fewest wait on,
// and the wants that wait on it given up (in `kept`).
std::vector<std::size_t> placed(std::size_t groups, std::span<const FirstBefore> wanted,
                                std::vector<bool>& kept) {
  // For each group, the wants that need it after their first; how many kept still wait.
  std::vector<std::vector<std::size_t>> needed_after(groups);
  std::vector<std::vector<std::size_t>> first_of(groups);
  std::vector<long long> waiting(groups, 0);
  for (std::size_t w = 0; w < wanted.size(); ++w) {
    first_of[wanted[w].first].push_back(w);
    for (std::size_t other : wanted[w].others) {
      needed_after[other].push_back(w);
      waiting[other] += kept[w] ? wanted[w].weight : 0;
    }
  }
  // The groups none waits on, the earliest on top: a count only falls, so a group once free
  // stays free until it is placed; where none is, one is found among all.
  std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> free_groups;
  for (std::size_t g = 0; g < groups; ++g) {
    if (waiting[g] == 0)
      free_groups.push(g);
  }
  auto wait_less = [&](std::size_t w) {
    for (std::size_t other : wanted[w].others) {
      waiting[other] -= wanted[w].weight;
      if (waiting[other] == 0)
        free_groups.push(other);
    }
  };
  std::vector<bool> is_placed(groups, false);
  std::vector<std::size_t> order;
  order.reserve(groups);
  while (order.size() < groups) {
    // The group given up for is free now too, and placed at once.
    while (!free_groups.empty() && is_placed[free_groups.top()])
      free_groups.pop();
    std::size_t next = groups;
    if (!free_groups.empty()) {
      next = free_groups.top();
      free_groups.pop();
    } else {
      for (std::size_t g = 0; g < groups; ++g) {
        if (!is_placed[g] && (next == groups || waiting[g] < waiting[next]))
          next = g;
      }
      for (std::size_t w : needed_after[next]) {
        if (kept[w] && !is_placed[wanted[w].first]) {
          kept[w] = false;
          wait_less(w);
        }
      }
    }
    is_placed[next] = true;
    order.push_back(next);
    for (std::size_t w : first_of[next]) {
      if (kept[w])
        wait_less(w);
    }
  }
  return order;
}

} // namespace

std::vector<char32_t> order_for_first_readings(DictionarySource& source) {
  const std::size_t groups = source.groups.size();
  std::map<std::string_view, std::size_t> group_of;
  for (std::size_t g = 0; g < groups; ++g)
    group_of.try_emplace(source.groups[g].syllable, g);
  // Each character's groups, in the order of its readings.
  std::vector<FirstBefore> wanted;
  std::vector<char32_t> character_of;
  std::map<char32_t, std::size_t> want_of;
  for (const SourceReading& reading : source.readings) {
    auto group = group_of.find(reading.syllable);
    if (cp950::encode(reading.character) == 0 || group == group_of.end())
      continue;
    auto [place, added] = want_of.try_emplace(reading.character, wanted.size());
    if (added) {
      wanted.push_back({group->second, {}});
      character_of.push_back(reading.character);
    } else {
      FirstBefore& want = wanted[place->second];
      if (group->second != want.first &&
          std::find(want.others.begin(), want.others.end(), group->second) == want.others.end())
        want.others.push_back(group->second);
    }
  }
  // A character of a person's own source outweighs all the others together: her first reading
  // is given up only for another of hers.
  for (std::size_t w = 0; w < wanted.size(); ++w) {
    if (source.own_characters.count(character_of[w]) > 0)
      wanted[w].weight = static_cast<long long>(wanted.size()) + 1;
  }
  // First greedily; then, where rings of groups made it give up more than it must, the most that
  // can be kept, placed in the same way.
  std::vector<bool> kept(wanted.size(), true);
  std::vector<std::size_t> order = placed(groups, wanted, kept);
  std::vector<bool> most = most_kept(groups, wanted, kept);
  auto weight_of = [&](const std::vector<bool>& kept_wants) {
    long long weight = 0;
    for (std::size_t w = 0; w < wanted.size(); ++w)
      weight += kept_wants[w] ? wanted[w].weight : 0;
    return weight;
  };
  if (weight_of(most) > weight_of(kept)) {
    kept = std::move(most);
    order = placed(groups, wanted, kept);
  }
  std::vector<SourceGroup> ordered;
  ordered.reserve(groups);
  for (std::size_t g : order)
    ordered.push_back(std::move(source.groups[g]));
  source.groups = std::move(ordered);
  std::vector<char32_t> given_up;
  for (std::size_t w = 0; w < wanted.size(); ++w) {
    if (!kept[w])
      given_up.push_back(character_of[w]);
  }
  return given_up;
}

} // namespace kit
