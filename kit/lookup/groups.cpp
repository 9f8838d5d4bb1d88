// The counting sort of items by group.
#include "lookup/groups.h"

namespace kit {

Groups::Groups(std::span<const std::uint32_t> group_of, std::size_t groups)
    : starts_(groups + 1, 0), items_(group_of.size()) {
  // Counting one slot late lets the running sum leave starts: groups 1, 0, 1 give starts 0, 1, 3.
  for (std::uint32_t group : group_of)
    ++starts_[group + 1];
  for (std::size_t g = 1; g < starts_.size(); ++g)
    starts_[g] += starts_[g - 1];
  // Cursors apart from starts_, which of() still needs.
  std::vector<std::uint32_t> placed(starts_.begin(), starts_.end() - 1);
  for (std::size_t i = 0; i < group_of.size(); ++i)
    items_[placed[group_of[i]]++] = static_cast<std::uint32_t>(i);
}

} // namespace kit
