// Items put together by their groups against a plain search of each group's items, on generated
// cases: every group's items in their order, empty groups included.
#include "lookup/groups.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

TEST(Groups, GivesEachGroupsItemsInTheirOrder) {
  std::mt19937 random(35);
  for (std::size_t groups : {1, 2, 7, 1000}) {
    for (std::size_t items : {0, 1, 5, 3000}) {
      std::vector<std::uint32_t> group_of(items);
      for (std::uint32_t& group : group_of)
        group = static_cast<std::uint32_t>(random() % groups);
      const kit::Groups by_group(group_of, groups);
      ASSERT_EQ(by_group.size(), groups);
      for (std::size_t g = 0; g < groups; ++g) {
        std::vector<std::uint32_t> searched;
        for (std::uint32_t i = 0; i < items; ++i) {
          if (group_of[i] == g)
            searched.push_back(i);
        }
        const std::span<const std::uint32_t> of = by_group.of(g);
        ASSERT_EQ(std::vector(of.begin(), of.end()), searched) << groups << " " << items;
      }
    }
  }
}

} // namespace
