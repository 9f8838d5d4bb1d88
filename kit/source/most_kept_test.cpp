// The most first readings kept first, against every order of a few syllables.
#include "source/most_kept.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <vector>

namespace {

using kit::FirstBefore;

// Whether one order keeps every want marked kept: the wants kept make no ring.
bool one_order_keeps(std::size_t groups, const std::vector<FirstBefore>& wanted,
                     const std::vector<bool>& kept) {
  std::vector<int> waiting(groups, 0);
  for (std::size_t w = 0; w < wanted.size(); ++w) {
    for (std::size_t other : wanted[w].others)
      waiting[other] += kept[w];
  }
  std::vector<bool> placed(groups, false);
  for (std::size_t round = 0; round < groups; ++round) {
    std::size_t g = 0;
    while (g < groups && (placed[g] || waiting[g] > 0))
      ++g;
    if (g == groups)
      return false;
    placed[g] = true;
    for (std::size_t w = 0; w < wanted.size(); ++w) {
      if (kept[w] && wanted[w].first == g)
        for (std::size_t other : wanted[w].others)
          --waiting[other];
    }
  }
  return true;
}

// The most wants that any order of the groups keeps, trying each.
long most_of_every_order(std::size_t groups, const std::vector<FirstBefore>& wanted) {
  std::vector<std::size_t> order(groups);
  std::iota(order.begin(), order.end(), 0);
  long most = 0;
  do {
    std::vector<std::size_t> place(groups);
    for (std::size_t i = 0; i < groups; ++i)
      place[order[i]] = i;
    most = std::max(most, std::count_if(wanted.begin(), wanted.end(), [&](const FirstBefore& w) {
                      return std::all_of(w.others.begin(), w.others.end(), [&](std::size_t other) {
                        return place[w.first] < place[other];
                      });
                    }));
  } while (std::next_permutation(order.begin(), order.end()));
  return most;
}

TEST(MostKept, KeepsAsManyAsTheBestOfEveryOrder) {
  // Wants drawn at random on a few groups, rings among them and wants of two others; nothing
  // kept beforehand, so that every ring is settled by the search alone.
  std::mt19937 random(2026);
  for (int round = 0; round < 400; ++round) {
    const std::size_t groups = 2 + random() % 5;
    std::vector<FirstBefore> wanted(1 + random() % 8);
    for (FirstBefore& want : wanted) {
      want.first = random() % groups;
      for (std::size_t others = std::min<std::size_t>(1 + random() % 2, groups - 1);
           want.others.size() < others;) {
        const std::size_t other = random() % groups;
        if (other != want.first &&
            std::find(want.others.begin(), want.others.end(), other) == want.others.end())
          want.others.push_back(other);
      }
    }
    const std::vector<bool> kept =
        kit::most_kept(groups, wanted, std::vector<bool>(wanted.size(), false));
    EXPECT_EQ(std::count(kept.begin(), kept.end(), true), most_of_every_order(groups, wanted))
        << "round " << round;
    EXPECT_TRUE(one_order_keeps(groups, wanted, kept)) << "round " << round;
  }
}

TEST(MostKept, ARingTooLargeToTryKeepsWhatWasKept) {
  // One ring of 24 groups, each before the next; the order found before gave up two wants.
  const std::size_t groups = 24;
  std::vector<FirstBefore> wanted;
  for (std::size_t g = 0; g < groups; ++g)
    wanted.push_back({g, {(g + 1) % groups}});
  std::vector<bool> kept(groups, true);
  kept[3] = kept[17] = false;
  EXPECT_EQ(kit::most_kept(groups, wanted, kept), kept);
}

} // namespace
