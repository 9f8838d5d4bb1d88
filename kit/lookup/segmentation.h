// A line split into the source's words and single characters so that the pieces are fewest: a
// reader takes the words a text is made of. Where two splits have as few pieces, the one whose
// words stand further right wins, as reading from the end does (出差錯 is 出 差錯, not 出差 錯;
// 屋背後 is 屋 背後): at each point the shorter first piece is kept. The cost is the length of
// the words that match at each point.
#pragma once

#include "lookup/word_tree.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace kit {

struct Piece {
  std::size_t start;
  std::size_t length;
  const WordReadings* word; // null for a single character
};

// The split of each line asked for, in room that the next line's split reuses.
class FewestPieces {
public:
  const std::vector<Piece>& of(std::u32string_view line, const WordTree& words);

private:
  std::vector<std::size_t> pieces_; // pieces_[i]: the fewest pieces of line[i..n)
  std::vector<Piece> first_;        // first_[i]: the first of them
  std::vector<Piece> split_;
};

} // namespace kit
