// A character's readings in the order its page shows them: a list of syllables that lasts as long
// as what made the line (a source's lookup, a style's shown syllables), with the one that its
// surroundings favour put first and the others in the list's order. A character takes its list
// as two words and a number, however many readings it has, where a list of its own would be
// made and freed for each character of a text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kit {

class Readings {
public:
  Readings() = default;
  explicit Readings(std::span<const std::string_view> list, std::size_t first = 0)
      : list_(list.data()), size_(static_cast<std::uint32_t>(list.size())),
        first_(static_cast<std::uint32_t>(first)) {}

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The reading at `i` in the order shown: the favoured one, then the others.
  std::string_view operator[](std::size_t i) const {
    return i == 0 ? list_[first_] : i <= first_ ? list_[i - 1] : list_[i];
  }

  // The list and the favoured one's place in it: the same readings shown the same way.
  std::span<const std::string_view> list() const { return {list_, size_}; }
  std::size_t first() const { return first_; }

  friend bool operator==(const Readings& a, const Readings& b) {
    if (a.size() != b.size())
      return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i])
        return false;
    }
    return true;
  }

private:
  // A span's pointer and two smaller numbers: a page's lines hold a million of them, which the
  // thread that writes the page reads from the one that made them.
  const std::string_view* list_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t first_ = 0;
};

} // namespace kit
