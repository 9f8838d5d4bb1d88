// The flat index and table against a hash map, on generated keys of the shapes the lookup makes
// (a node above a character, surroundings' bits) and others: what is put is found, what is not is
// missed, and a key put again keeps its first number.
#include "lookup/flat_index.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

// Keys of one kind: `count` of them, some repeated.
std::vector<std::uint64_t> generated_keys(std::mt19937_64& random, int kind, std::size_t count) {
  std::vector<std::uint64_t> keys;
  while (keys.size() < count) {
    std::uint64_t key = 0;
    switch (kind) {
      case 0: // few, and small: 0 among them
        key = random() % 64;
        break;
      case 1: // a node above a character's 21 bits, as the word tree's edges
        key = (random() % 5000) << 21 | (0x4E00 + random() % 300);
        break;
      case 2: // apart by a power of two, which a poor hash would put in the same slot
        key = (random() % 4096) << 40;
        break;
      default: // anywhere but the one key the index cannot hold (its plus one is an empty slot)
        key = random() % UINT64_MAX;
        break;
    }
    keys.push_back(key);
    if (random() % 4 == 0)
      keys.push_back(keys[random() % keys.size()]);
  }
  return keys;
}

TEST(FlatIndex, FindsWhatAHashMapFinds) {
  std::mt19937_64 random(35);
  for (int kind = 0; kind < 4; ++kind) {
    for (std::size_t count : {0, 1, 7, 8, 9, 100, 20000}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << count << " keys");
      kit::FlatIndex index;
      std::unordered_map<std::uint64_t, std::uint32_t> map;
      std::uint32_t value = 0;
      for (std::uint64_t key : generated_keys(random, kind, count)) {
        const auto [put, added] = map.try_emplace(key, value);
        ASSERT_EQ(index.try_emplace(key, value), std::pair(put->second, added)) << key;
        ++value;
      }
      for (const auto& [key, number] : map) {
        const std::uint32_t* found = index.find(key);
        ASSERT_NE(found, nullptr) << key;
        ASSERT_EQ(*found, number) << key;
      }
      // Keys of every kind, mostly not put.
      for (int other = 0; other < 4; ++other) {
        for (std::uint64_t key : generated_keys(random, other, 500))
          ASSERT_EQ(index.find(key) != nullptr, map.count(key) > 0) << key;
      }
    }
  }
}

TEST(FlatTable, KeepsAValueForEachKeyInTheOrderTheKeysCame) {
  std::mt19937_64 random(35);
  kit::FlatTable<std::vector<int>> table;
  std::unordered_map<std::uint64_t, std::vector<int>> map;
  const std::vector<std::uint64_t> keys = generated_keys(random, 1, 5000);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    table.entry(keys[i]).push_back(static_cast<int>(i));
    map[keys[i]].push_back(static_cast<int>(i));
  }
  for (const auto& [key, values] : map) {
    const std::vector<int>* found = table.find(key);
    ASSERT_NE(found, nullptr) << key;
    EXPECT_EQ(*found, values) << key;
  }
  EXPECT_EQ(kit::FlatTable<int>().find(0), nullptr);
}

} // namespace
