// The rings of the groups, and the best order of each small one.
#include "source/most_kept.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kit {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// The most groups of a ring that are tried, and the most steps the trying takes: its sets of
// groups times its wants. Beyond them the memory or the time it takes would outgrow a build.
constexpr std::size_t kMostTried = 20;
constexpr std::size_t kMostSteps = std::size_t{1} << 27;

// Each group's ring: the groups that wait on one another, directly or through others, share
// one (Tarjan's search, without recursion, since a source may have thousands of groups).
std::vector<std::size_t> rings_of(std::size_t groups, std::span<const FirstBefore> wanted) {
  std::vector<std::size_t> start(groups + 1, 0);
  for (const FirstBefore& want : wanted)
    start[want.first + 1] += want.others.size();
  for (std::size_t g = 0; g < groups; ++g)
    start[g + 1] += start[g];
  std::vector<std::size_t> after(start.back());
  std::vector<std::size_t> filled(start.begin(), start.end() - 1);
  for (const FirstBefore& want : wanted) {
    for (std::size_t other : want.others)
      after[filled[want.first]++] = other;
  }
  std::vector<std::size_t> reached(groups, kNone), lowest(groups), ring(groups, kNone);
  std::vector<std::size_t> next_edge(groups), open, path;
  std::size_t count = 0, rings = 0;
  for (std::size_t root = 0; root < groups; ++root) {
    if (reached[root] != kNone)
      continue;
    auto enter = [&](std::size_t g) {
      reached[g] = lowest[g] = count++;
      next_edge[g] = start[g];
      open.push_back(g);
      path.push_back(g);
    };
    enter(root);
    while (!path.empty()) {
      const std::size_t g = path.back();
      if (next_edge[g] < start[g + 1]) {
        const std::size_t to = after[next_edge[g]++];
        if (reached[to] == kNone)
          enter(to);
        else if (ring[to] == kNone)
          lowest[g] = std::min(lowest[g], reached[to]);
        continue;
      }
      path.pop_back();
      if (!path.empty())
        lowest[path.back()] = std::min(lowest[path.back()], lowest[g]);
      if (lowest[g] != reached[g])
        continue;
      std::size_t member;
      do {
        member = open.back();
        open.pop_back();
        ring[member] = rings;
      } while (member != g);
      ++rings;
    }
  }
  return ring;
}

// A want of a ring's group: the others of the ring it wants after its first, as a set of the
// ring's groups, and its worth.
struct RingWant {
  std::uint32_t others;
  long long weight;
};

// The best order of a ring's groups, as sets placed first: the most worth that each set can keep
// is the most of the set without its last group, and the wants of that group kept (those none
// of whose others come before it). `wants[v]` are the wants of the ring's group v. Says for
// each want, in the order of `wants`, whether it is kept.
std::vector<std::vector<bool>> best_order(const std::vector<std::vector<RingWant>>& wants) {
  const std::size_t size = wants.size();
  const std::uint32_t all = (std::uint32_t{1} << size) - 1;
  auto gained = [&](std::uint32_t before, std::size_t last) {
    long long worth = 0;
    for (const RingWant& want : wants[last])
      worth += (want.others & before) ? 0 : want.weight;
    return worth;
  };
  std::vector<long long> most(std::size_t{all} + 1, -1);
  most[0] = 0;
  for (std::uint32_t set = 0; set < all; ++set) {
    for (std::size_t v = 0; v < size; ++v) {
      const std::uint32_t with = set | std::uint32_t{1} << v;
      if (with != set)
        most[with] = std::max(most[with], most[set] + gained(set, v));
    }
  }
  // Back from the whole ring, each time the first group whose place last gives the most.
  std::vector<std::vector<bool>> kept(size);
  for (std::uint32_t set = all; set != 0;) {
    for (std::size_t v = 0; v < size; ++v) {
      const std::uint32_t before = set & ~(std::uint32_t{1} << v);
      if (before == set || most[before] + gained(before, v) != most[set])
        continue;
      for (const RingWant& want : wants[v])
        kept[v].push_back(!(want.others & before));
      set = before;
      break;
    }
  }
  return kept;
}

} // namespace

std::vector<bool> most_kept(std::size_t groups, std::span<const FirstBefore> wanted,
                            std::vector<bool> kept) {
  const std::vector<std::size_t> ring = rings_of(groups, wanted);
  // Each ring's groups, and its wants: those of the wants whose first and another share it.
  // The others outside its ring come after it in any order that puts the rings in theirs.
  std::vector<std::vector<std::size_t>> members;
  std::vector<std::vector<std::size_t>> wants_of;
  for (std::size_t g = 0; g < groups; ++g) {
    if (ring[g] >= members.size()) {
      members.resize(ring[g] + 1);
      wants_of.resize(ring[g] + 1);
    }
    members[ring[g]].push_back(g);
  }
  for (std::size_t w = 0; w < wanted.size(); ++w) {
    const FirstBefore& want = wanted[w];
    const std::size_t own = ring[want.first];
    if (std::any_of(want.others.begin(), want.others.end(),
                    [&](std::size_t other) { return ring[other] == own; }))
      wants_of[own].push_back(w);
    else
      kept[w] = true;
  }
  std::vector<std::size_t> place(groups);
  for (std::size_t r = 0; r < members.size(); ++r) {
    const std::vector<std::size_t>& ring_wants = wants_of[r];
    if (ring_wants.empty() || members[r].size() > kMostTried ||
        (std::size_t{1} << members[r].size()) * ring_wants.size() > kMostSteps)
      continue;
    for (std::size_t i = 0; i < members[r].size(); ++i)
      place[members[r][i]] = i;
    std::vector<std::vector<RingWant>> wants(members[r].size());
    for (std::size_t w : ring_wants) {
      std::uint32_t others = 0;
      for (std::size_t other : wanted[w].others) {
        if (ring[other] == r)
          others |= std::uint32_t{1} << place[other];
      }
      wants[place[wanted[w].first]].push_back({others, wanted[w].weight});
    }
    const std::vector<std::vector<bool>> ring_kept = best_order(wants);
    std::vector<std::size_t> seen(members[r].size(), 0);
    for (std::size_t w : ring_wants) {
      const std::size_t first = place[wanted[w].first];
      kept[w] = ring_kept[first][seen[first]++];
    }
  }
  return kept;
}

} // namespace kit
