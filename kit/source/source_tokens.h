// A line of a dictionary source split into its tokens: runs of characters between separators
// (blanks, tabs, ideographic spaces), each character with its column, up to the comment sign. A
// combining mark or variation selector goes with the character before it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// A character of a line, with its column (from 1, in characters).
struct SourceCharacter {
  char32_t code_point;
  int column;
};

// A token: characters of its line's, side by side.
using Token = std::span<const SourceCharacter>;

// The characters of a token from `from` to `to`, in UTF-8.
std::string text_of(Token token, std::size_t from = 0, std::size_t to = std::string::npos);

// A line's tokens, or the first bytes that are not UTF-8, where the line stops being read. The
// tokens are views of `characters`, which holds one token's after another's, so that two tokens
// next to each other make one span together. Filled again for each line, it keeps its room.
struct LineTokens {
  LineTokens() = default;
  // A copy's tokens would be views of the original's characters.
  LineTokens(const LineTokens&) = delete;
  LineTokens& operator=(const LineTokens&) = delete;

  std::vector<SourceCharacter> characters;
  std::vector<Token> tokens;
  std::string_view broken; // the broken sequence, empty when the line is UTF-8
  int broken_column = 0;
};

void tokens_of(std::string_view line, LineTokens& split);

} // namespace kit
