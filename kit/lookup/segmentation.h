// A line split into the source's words and single characters so that the pieces are fewest: a
// reader takes the words a text is made of. A person's own words (source_merge.h) lie over the
// others, as her dictionary over theirs: the split is first the fewest pieces of her words and
// single characters, and only then the fewest of all, so that her words stand whole and no other
// word crosses them. Where two splits have as few pieces, the one whose words stand further
// right wins, as reading from the end does (出差錯 is 出 差錯, not 出差 錯; 屋背後 is 屋 背後): at
// each point the shorter first piece is kept. The cost is the length of the words that match at
// each point.
// A stretch that the text writes a reading for is a piece of its own, which no word crosses.
#pragma once

#include "lookup/word_tree.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kit {

// A stretch of a line that the text writes a reading for: a piece of its own.
struct WrittenStretch {
  std::size_t start;
  std::size_t length;
};

struct Piece {
  std::size_t start;
  std::size_t length;
  const WordReadings* word;                // null for a single character, and for a stretch written
  const WrittenStretch* written = nullptr; // the stretch it is, if it is one
};

// The points of a line that no word crosses, sought as the line grows. Every split of a line has
// a piece start at such a point, so that the split of the line is the split of what stands before
// it followed by the split of what stands after it: a long line is split a piece at a time.
class UncrossedPoints {
public:
  // Looks at the points of `line` not looked at yet, as far as the longest word lets (a point's
  // words must be known whole), and gives the last point found that no word crosses, or the
  // point it was last moved to when there is none after it.
  std::size_t look_on(std::u32string_view line, const WordTree& words);
  // The line's first `characters` dropped: its points are counted from there on.
  void drop_front(std::size_t characters);
  // Back to the start of a line.
  void clear() { *this = {}; }

private:
  std::size_t next_ = 0;  // the next point whose words are looked at
  std::size_t reach_ = 0; // the furthest point a word starting before it reaches
  std::size_t last_ = 0;  // the last point found that no word crosses
};

// The split of each line asked for, in room that the next line's split reuses.
class FewestPieces {
public:
  // `written`: stretches in the line's order, which do not overlap.
  const std::vector<Piece>& of(std::u32string_view line, const WordTree& words,
                               std::span<const WrittenStretch> written = {});

private:
  // cost_[i]: the least cost of line[i..n), its pieces of her words and single characters above
  // all its pieces, which one number compares.
  std::vector<std::uint64_t> cost_;
  std::vector<Piece> first_; // first_[i]: the first of them
  std::vector<Piece> split_;
};

} // namespace kit
