// Copies of the short byte strings that records are made of, where a call of the C library costs
// more than the work. Strings of 4 to 16 bytes move as two words that may overlap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace records {

namespace detail {

template <class Word> struct WordPair {
  Word head, tail;

  static WordPair load(const char* from, std::size_t size) {
    WordPair pair;
    std::memcpy(&pair.head, from, sizeof(Word));
    std::memcpy(&pair.tail, from + size - sizeof(Word), sizeof(Word));
    return pair;
  }
  void store(char* to, std::size_t size) const {
    std::memcpy(to, &head, sizeof(Word));
    std::memcpy(to + size - sizeof(Word), &tail, sizeof(Word));
  }
  bool has_line_feed() const { return holds_line_feed(head) || holds_line_feed(tail); }

  static bool holds_line_feed(Word word) {
    constexpr Word ones = static_cast<Word>(0x0101010101010101), highs = ones * 0x80;
    word ^= ones * 0x0A;
    return ((word - ones) & ~word & highs) != 0;
  }
};

} // namespace detail

inline void copy_bytes(char* to, const char* from, std::size_t size) {
  if (size >= 8 && size <= 16) {
    detail::WordPair<std::uint64_t>::load(from, size).store(to, size);
  } else if (size >= 4 && size < 8) {
    detail::WordPair<std::uint32_t>::load(from, size).store(to, size);
  } else if (size > 0 && size < 4) {
    char first = from[0], middle = from[size / 2], last = from[size - 1];
    to[0] = first;
    to[size / 2] = middle;
    to[size - 1] = last;
  } else if (size > 16) {
    std::memcpy(to, from, size);
  }
}

// Copies the bytes unless they hold a line feed; whether it copied them.
inline bool copy_without_line_feed(char* to, const char* from, std::size_t size) {
  if (size >= 8 && size <= 16) {
    auto pair = detail::WordPair<std::uint64_t>::load(from, size);
    if (pair.has_line_feed())
      return false;
    pair.store(to, size);
    return true;
  }
  if (size >= 4 && size < 8) {
    auto pair = detail::WordPair<std::uint32_t>::load(from, size);
    if (pair.has_line_feed())
      return false;
    pair.store(to, size);
    return true;
  }
  if (size < 4) {
    for (std::size_t i = 0; i < size; ++i) {
      if (from[i] == '\n')
        return false;
      to[i] = from[i];
    }
    return true;
  }
  if (std::memchr(from, '\n', size) != nullptr)
    return false;
  std::memcpy(to, from, size);
  return true;
}

} // namespace records
