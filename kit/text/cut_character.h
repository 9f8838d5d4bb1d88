// A line that comes in pieces, read a character at a time: the bytes of a character that a
// piece's end cut are kept and put before the next piece, so that each character is decoded
// whole, as it is in the whole line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

class CutCharacter {
public:
  // The piece, with the bytes the last piece's end cut before it.
  std::string_view joined(std::string_view piece) {
    if (cut_.empty())
      return piece;
    joined_.assign(cut_);
    joined_.append(piece);
    return joined_;
  }
  // How far into the joined bytes characters are taken: to their end where the line ends there,
  // else while four bytes, a character's most, follow a character's start.
  static std::size_t whole_to(std::string_view bytes, bool ends) {
    return ends ? bytes.size() : bytes.size() < 4 ? 0 : bytes.size() - 3;
  }
  // Keeps the joined bytes from `at` on for the next piece.
  void keep(std::string_view bytes, std::size_t at) { cut_.assign(bytes.substr(at)); }
  void clear() { cut_.clear(); }

private:
  std::string cut_;
  std::string joined_;
};

} // namespace kit
