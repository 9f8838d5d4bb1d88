// The bytes of a page as it is made. A page takes a dozen small pieces for each character of its
// text; an append here is a compare and a copy, where std::string's is a call and its checks.
#pragma once

#include "text/utf8.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace kit {

class Markup {
public:
  [[gnu::always_inline]] Markup& operator+=(std::string_view bytes) {
    if (bytes.size() > room_.size() - size_)
      grow(bytes.size());
    char* to = room_.data() + size_;
    if (bytes.size() <= 16)
      copy_short(to, bytes.data(), bytes.size());
    else
      std::memcpy(to, bytes.data(), bytes.size());
    size_ += bytes.size();
    return *this;
  }
  // A character, its UTF-8 bytes written in place.
  Markup& append_encoded(char32_t character) {
    if (room_.size() - size_ < 4)
      grow(4);
    size_ += utf8::encode_into(character, std::span<char, 4>(room_.data() + size_, 4));
    return *this;
  }
  Markup& operator+=(char byte) {
    if (size_ == room_.size())
      grow(1);
    room_[size_++] = byte;
    return *this;
  }

  std::size_t size() const { return size_; }
  std::string_view bytes() const { return {room_.data(), size_}; }
  void clear() { size_ = 0; }

private:
  // Most pieces: a character's bytes, a syllable, a tag. Two copies of a fixed size that overlap
  // in the middle, which the compiler makes a load and a store each, where memcpy of a size it
  // does not know is a call.
  static void copy_short(char* to, const char* from, std::size_t size) {
    if (size >= 8) {
      copy_fixed<8>(to, from);
      copy_fixed<8>(to + size - 8, from + size - 8);
    } else if (size >= 4) {
      copy_fixed<4>(to, from);
      copy_fixed<4>(to + size - 4, from + size - 4);
    } else if (size > 0) {
      to[0] = from[0];
      to[size / 2] = from[size / 2];
      to[size - 1] = from[size - 1];
    }
  }
  template <std::size_t Size> static void copy_fixed(char* to, const char* from) {
    char bytes[Size];
    std::memcpy(bytes, from, Size);
    std::memcpy(to, bytes, Size);
  }

  void grow(std::size_t more) { room_.resize(std::max(2 * room_.size(), size_ + more)); }

  std::string room_; // its first size_ bytes are the markup's
  std::size_t size_ = 0;
};

} // namespace kit
