// A character's readings in the order shown: the favoured one first, the others in the list's
// order; two alike where they show alike, whatever their lists. Every reading here is a
// placeholder.
#include "lookup/readings.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string_view> shown(const kit::Readings& readings) {
  std::vector<std::string_view> order;
  for (std::size_t i = 0; i < readings.size(); ++i)
    order.push_back(readings[i]);
  return order;
}

TEST(Readings, ShowsTheFavouredFirstAndTheOthersInTheirOrder) {
  const std::vector<std::string_view> list = {"ka1", "kb2", "kc3", "kd4"};
  const std::vector<std::vector<std::string_view>> orders = {{"ka1", "kb2", "kc3", "kd4"},
                                                             {"kb2", "ka1", "kc3", "kd4"},
                                                             {"kc3", "ka1", "kb2", "kd4"},
                                                             {"kd4", "ka1", "kb2", "kc3"}};
  for (std::size_t first = 0; first < list.size(); ++first) {
    const kit::Readings readings(list, first);
    EXPECT_EQ(shown(readings), orders[first]) << first;
    EXPECT_EQ(readings.first(), first);
    EXPECT_EQ(readings.list().data(), list.data());
  }
  EXPECT_TRUE(kit::Readings().empty());
  // Alike where shown alike: kb2 first of two lists.
  const std::vector<std::string_view> other = {"kb2", "ka1", "kc3", "kd4"};
  EXPECT_EQ(kit::Readings(list, 1), kit::Readings(other, 0));
  EXPECT_FALSE(kit::Readings(list, 1) == kit::Readings(list, 2));
  EXPECT_FALSE(kit::Readings(list, 0) == kit::Readings(std::span(list).first(3), 0));
}

} // namespace
