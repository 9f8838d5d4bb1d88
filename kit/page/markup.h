// The bytes of a page as it is made. A page takes a dozen small pieces for each character of its
// text; an append here is a compare and a copy, where std::string's is a call and its checks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace kit {

class Markup {
public:
  Markup& operator+=(std::string_view bytes) {
    if (bytes.size() > room_.size() - size_)
      grow(bytes.size());
    std::memcpy(room_.data() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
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
  void grow(std::size_t more) { room_.resize(std::max(2 * room_.size(), size_ + more)); }

  std::string room_; // its first size_ bytes are the markup's
  std::size_t size_ = 0;
};

} // namespace kit
