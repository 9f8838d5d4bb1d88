// Syllables kept once each, and lists of them, so that the lines a lookup makes hold views of
// them instead of strings and lists of their own: a text of a million characters names a few
// thousand syllables. A view lasts as long as the pool, which only the thread that makes the lines
// adds to; a line handed to another thread takes views of what was kept before it was handed
// over.
#pragma once

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kit {

class SyllablePool {
public:
  SyllablePool() = default;
  // The views in the index are of the strings kept: a copy's would be of another pool's.
  SyllablePool(const SyllablePool&) = delete;
  SyllablePool& operator=(const SyllablePool&) = delete;
  SyllablePool(SyllablePool&&) = default;
  SyllablePool& operator=(SyllablePool&&) = default;

  // The pool's view of the syllable, kept now if it was not before.
  std::string_view keep(std::string_view syllable) {
    if (auto found = index_.find(syllable); found != index_.end())
      return *found;
    // A deque's strings stay where they are as more come, so their views stay good.
    const std::string_view kept = kept_.emplace_back(syllable);
    index_.insert(kept);
    return kept;
  }

  // Whether the view is the pool's own, not only the same syllable: what a syllable named by
  // where it points must be.
  bool holds(std::string_view syllable) const {
    auto found = index_.find(syllable);
    return found != index_.end() && found->data() == syllable.data();
  }

  // A list of syllables (views of the pool's), kept as it is.
  std::span<const std::string_view> keep_list(std::vector<std::string_view> list) {
    return lists_.emplace_back(std::move(list));
  }

private:
  std::deque<std::string> kept_;
  std::deque<std::vector<std::string_view>> lists_;
  std::unordered_set<std::string_view> index_; // views of kept_
};

} // namespace kit
