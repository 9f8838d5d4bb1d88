// The greedy order of the syllable groups.
#include "source/syllable_order.h"

#include "text/cp950.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string_view>

namespace kit {

namespace {

// A character with several readings in the program's dictionary: the group of its first reading
// and those of its others.
struct Constraint {
  char32_t character;
  std::size_t first;
  std::vector<std::size_t> others;
  bool kept = true;
  long long weight = 1;
};

} // namespace

std::vector<char32_t> order_for_first_readings(DictionarySource& source) {
  const std::size_t groups = source.groups.size();
  std::map<std::string_view, std::size_t> group_of;
  for (std::size_t g = 0; g < groups; ++g)
    group_of.try_emplace(source.groups[g].syllable, g);
  // Each character's groups, in the order of its readings.
  std::vector<Constraint> constraints;
  std::map<char32_t, std::size_t> constraint_of;
  for (const SourceReading& reading : source.readings) {
    auto group = group_of.find(reading.syllable);
    if (cp950::encode(reading.character) == 0 || group == group_of.end())
      continue;
    auto [place, added] = constraint_of.try_emplace(reading.character, constraints.size());
    if (added) {
      constraints.push_back({reading.character, group->second, {}});
    } else {
      Constraint& constraint = constraints[place->second];
      if (group->second != constraint.first &&
          std::find(constraint.others.begin(), constraint.others.end(), group->second) ==
              constraint.others.end())
        constraint.others.push_back(group->second);
    }
  }
  // A character of a person's own source outweighs all the others together: her first reading
  // is given up only for another of hers.
  for (Constraint& constraint : constraints) {
    if (source.own_characters.count(constraint.character) > 0)
      constraint.weight = static_cast<long long>(constraints.size()) + 1;
  }
  // For each group, the characters that need it after their first; how much still waits.
  std::vector<std::vector<std::size_t>> needed_after(groups);
  std::vector<std::vector<std::size_t>> first_of(groups);
  std::vector<long long> waiting(groups, 0);
  for (std::size_t c = 0; c < constraints.size(); ++c) {
    first_of[constraints[c].first].push_back(c);
    for (std::size_t other : constraints[c].others) {
      needed_after[other].push_back(c);
      waiting[other] += constraints[c].weight;
    }
  }
  std::vector<bool> placed(groups, false);
  std::vector<std::size_t> order;
  auto give_up = [&](Constraint& constraint) {
    constraint.kept = false;
    for (std::size_t other : constraint.others)
      waiting[other] -= constraint.weight;
  };
  while (order.size() < groups) {
    // The earliest group that nothing waits on, else the one that the fewest wait on.
    std::size_t next = groups;
    for (std::size_t g = 0; g < groups; ++g) {
      if (!placed[g] && (next == groups || waiting[g] < waiting[next]))
        next = g;
      if (next != groups && waiting[next] == 0)
        break;
    }
    for (std::size_t c : needed_after[next]) {
      Constraint& constraint = constraints[c];
      if (constraint.kept && !placed[constraint.first])
        give_up(constraint);
    }
    placed[next] = true;
    order.push_back(next);
    for (std::size_t c : first_of[next]) {
      if (constraints[c].kept)
        for (std::size_t other : constraints[c].others)
          waiting[other] -= constraints[c].weight;
    }
  }
  std::vector<SourceGroup> ordered;
  ordered.reserve(groups);
  for (std::size_t g : order)
    ordered.push_back(std::move(source.groups[g]));
  source.groups = std::move(ordered);
  std::vector<char32_t> given_up;
  for (const Constraint& constraint : constraints) {
    if (!constraint.kept)
      given_up.push_back(constraint.character);
  }
  return given_up;
}

} // namespace kit
