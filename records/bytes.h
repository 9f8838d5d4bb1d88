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
  // Text is mostly bytes above the line feed, so one test of whether any byte is that low
  // settles most cases; only when one is, its bytes are looked at one by one.
  bool has_line_feed() const {
    if (((marks_below_line_end(head) | marks_below_line_end(tail))) == 0)
      return false;
    for (Word word : {head, tail}) {
      for (std::size_t i = 0; i < sizeof(Word); ++i, word >>= 8) {
        if ((word & 0xFF) == '\n')
          return true;
      }
    }
    return false;
  }

  // Not 0 when a byte of the word is below 0x0B, that is a line feed or lower.
  static Word marks_below_line_end(Word word) {
    constexpr Word ones = static_cast<Word>(0x0101010101010101), highs = ones * 0x80;
    return (word - ones * 0x0B) & ~word & highs;
  }
};

} // namespace detail

inline void copy_bytes(char* to, const char* from, std::size_t size) {
  if (size == 2) {
    std::memcpy(to, from, 2);
  } else if (size >= 8 && size <= 16) {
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
  if (size == 2) {
    if (from[0] == '\n' || from[1] == '\n')
      return false;
    std::memcpy(to, from, 2);
    return true;
  }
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
