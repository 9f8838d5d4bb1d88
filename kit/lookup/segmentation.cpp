// The fewest pieces, from the end of the line back.
#include "lookup/segmentation.h"

#include <limits>

namespace kit {

std::vector<Piece> fewest_pieces(std::u32string_view line, const WordTree& words) {
  const std::size_t n = line.size();
  // pieces[i]: the fewest pieces of line[i..n); first[i]: the first of them.
  std::vector<std::size_t> pieces(n + 1, 0);
  std::vector<Piece> first(n + 1, Piece{n, 0, nullptr});
  for (std::size_t i = n; i-- > 0;) {
    pieces[i] = pieces[i + 1] + 1;
    first[i] = {i, 1, nullptr};
    // Only a split of fewer pieces replaces the one found: of as few, the shorter first piece
    // stays, and the words after it stand further right.
    words.words_starting(line.substr(i), [&](std::size_t length, const WordReadings& readings) {
      if (length < 2 || pieces[i + length] + 1 >= pieces[i])
        return;
      pieces[i] = pieces[i + length] + 1;
      first[i] = {i, length, &readings};
    });
  }
  std::vector<Piece> split;
  for (std::size_t i = 0; i < n; i += first[i].length)
    split.push_back(first[i]);
  return split;
}

} // namespace kit
