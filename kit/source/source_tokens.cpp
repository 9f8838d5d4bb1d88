// Splitting a source's line into tokens.
#include "source/source_tokens.h"

#include "text/characters.h"
#include "text/utf8.h"

namespace kit {

namespace {

bool is_separator(char32_t c) { return c == ' ' || c == '\t' || c == kIdeographicSpace; }

} // namespace

std::string text_of(Token token, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < token.size() && i < to; ++i)
    utf8::append(text, token[i].code_point);
  return text;
}

void tokens_of(std::string_view line, LineTokens& split) {
  split.characters.clear();
  split.tokens.clear();
  split.broken = {};
  split.broken_column = 0;
  // Room for every character of the line first (none is less than a byte), so that the tokens'
  // spans stay where they point.
  split.characters.reserve(line.size());
  bool in_token = false;
  int column = 0;
  for (std::size_t at = 0; at < line.size();) {
    utf8::Decoded decoded = utf8::decode(line, at);
    ++column;
    if (!decoded.valid) {
      split.broken = line.substr(at, decoded.length);
      split.broken_column = column;
      return;
    }
    at += decoded.length;
    if (decoded.code_point == '#')
      break;
    if (is_separator(decoded.code_point)) {
      in_token = false;
      continue;
    }
    // A combining mark or a variation selector is part of the Han character before it, which
    // keeps its reading whatever form the mark gives it: 葛󠄀 is 葛. After a syllable's letter
    // it stays, so that the syllable's check sees the diacritic rather than losing it.
    if (in_token && is_mark(decoded.code_point) && split.characters.back().code_point > 0x7F)
      continue;
    split.characters.push_back({decoded.code_point, column});
    if (in_token)
      split.tokens.back() = Token(split.tokens.back().data(), split.tokens.back().size() + 1);
    else
      split.tokens.push_back(Token(&split.characters.back(), 1));
    in_token = true;
  }
}

} // namespace kit
