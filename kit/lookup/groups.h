// Items put together by the group each belongs to, each group's in the items' order: a counting
// sort, which the lookup's tables use to lay each group's list side by side with the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kit {

class Groups {
public:
  // `group_of[i]`: the group of item i, below `groups`.
  Groups(std::span<const std::uint32_t> group_of, std::size_t groups);

  std::size_t size() const { return starts_.size() - 1; }
  // The items of the group, in their order.
  std::span<const std::uint32_t> of(std::size_t group) const {
    return {items_.data() + starts_[group], starts_[group + 1] - starts_[group]};
  }

private:
  std::vector<std::uint32_t> starts_; // where each group's items start; the last, their end
  std::vector<std::uint32_t> items_;  // group after group
};

} // namespace kit
