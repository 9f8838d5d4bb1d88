// The syllable pool: a syllable kept once, at one place, which stays where it is however many
// more come and when the pool moves, and which it tells from a copy; a list kept as it was given.
// Every syllable here is a placeholder.
#include "lookup/syllable_pool.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

TEST(SyllablePool, KeepsEachSyllableOnceWhereItStaysAsMoreCome) {
  kit::SyllablePool pool;
  std::vector<std::string_view> first;
  for (int i = 0; i < 20000; ++i) {
    const std::string syllable = "k" + std::to_string(i % 5000) + "1";
    const std::string_view kept = pool.keep(syllable);
    EXPECT_EQ(kept, syllable);
    EXPECT_NE(kept.data(), syllable.data());
    if (i < 5000)
      first.push_back(kept);
    else
      ASSERT_EQ(kept.data(), first[i % 5000].data()) << syllable;
  }
  const std::vector<std::string_view> list = {first[0], first[1], first[0]};
  const std::span<const std::string_view> kept_list = pool.keep_list(list);
  for (int i = 0; i < 1000; ++i)
    pool.keep_list({first[2]});
  EXPECT_EQ(std::vector(kept_list.begin(), kept_list.end()), list);
  // Moved, the pool's views are where they were.
  kit::SyllablePool moved = std::move(pool);
  for (int i = 0; i < 5000; ++i) {
    const std::string syllable = "k" + std::to_string(i) + "1";
    ASSERT_EQ(first[i], syllable);
    ASSERT_EQ(moved.keep(syllable).data(), first[i].data()) << syllable;
  }
  EXPECT_EQ(std::vector(kept_list.begin(), kept_list.end()), list);
  EXPECT_EQ(moved.keep("").size(), 0u);
}

TEST(SyllablePool, HoldsItsOwnViewsAndNoCopyOfThem) {
  kit::SyllablePool pool;
  const std::string syllable = "ka1";
  const std::string_view kept = pool.keep(syllable);
  EXPECT_TRUE(pool.holds(kept));
  EXPECT_FALSE(pool.holds(syllable));
  EXPECT_FALSE(pool.holds("kb2"));
}

} // namespace
