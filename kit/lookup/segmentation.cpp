// The fewest pieces, from the end of the line back, and the points no word crosses.
#include "lookup/segmentation.h"

#include <algorithm>

namespace kit {

namespace {

// A piece's cost: to the split of her words and single characters, one piece for one of hers or
// a single character and one for each character of another word; to the split of all, one.
constexpr std::uint64_t kOwnPiece = std::uint64_t{1} << 32;
std::uint64_t cost_of(std::size_t length, const WordReadings* word) {
  return (word == nullptr || word->own ? kOwnPiece : length * kOwnPiece) + 1;
}

} // namespace

const std::vector<Piece>& FewestPieces::of(std::u32string_view line, const WordTree& words,
                                           std::span<const WrittenStretch> written) {
  const std::size_t n = line.size();
  std::vector<std::uint64_t>& cost = cost_;
  std::vector<Piece>& first = first_;
  // Each point before the end is set below; only the end needs setting here.
  cost.resize(n + 1);
  first.resize(n + 1);
  cost[n] = 0;
  first[n] = Piece{n, 0, nullptr};
  // The next stretch written at or after the point, and where it starts: no word reaches past it.
  std::size_t next_written = written.size();
  std::size_t written_start = n;
  for (std::size_t i = n; i-- > 0;) {
    if (next_written > 0 &&
        written[next_written - 1].start + written[next_written - 1].length > i) {
      // Inside a stretch written, which only its start is a piece of.
      const WrittenStretch& stretch = written[next_written - 1];
      if (i > stretch.start)
        continue;
      cost[i] = cost[i + stretch.length] + cost_of(1, nullptr);
      first[i] = {i, stretch.length, nullptr, &stretch};
      written_start = i;
      --next_written;
      continue;
    }
    cost[i] = cost[i + 1] + cost_of(1, nullptr);
    first[i] = {i, 1, nullptr};
    // Only a split of less cost replaces the one found: of as little, the shorter first piece
    // stays, and the words after it stand further right.
    words.words_starting(line.substr(i), [&](std::size_t length, const WordReadings& readings) {
      if (length < 2 || i + length > written_start)
        return;
      const std::uint64_t with_word = cost[i + length] + cost_of(length, &readings);
      if (with_word >= cost[i])
        return;
      cost[i] = with_word;
      first[i] = {i, length, &readings};
    });
  }
  split_.clear();
  for (std::size_t i = 0; i < n; i += first[i].length)
    split_.push_back(first[i]);
  return split_;
}

std::size_t UncrossedPoints::look_on(std::u32string_view line, const WordTree& words) {
  // The words that start at a point are known once the longest word's characters follow it; the
  // last point looked at is then before the line's last character.
  const std::size_t ahead = std::max<std::size_t>(words.longest(), 2);
  for (; next_ + ahead <= line.size(); ++next_) {
    words.words_starting(line.substr(next_, ahead), [&](std::size_t length, const WordReadings&) {
      reach_ = std::max(reach_, next_ + length);
    });
    if (reach_ <= next_ + 1)
      last_ = next_ + 1;
  }
  return last_;
}

void UncrossedPoints::drop_front(std::size_t characters) {
  next_ -= characters;
  reach_ = reach_ > characters ? reach_ - characters : 0;
  last_ -= characters;
}

} // namespace kit
