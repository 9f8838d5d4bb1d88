// Raw deflate (RFC 1951, without zlib's or gzip's wrapper), as a zip archive stores its members,
// inflated a piece at a time, and the CRC-32 a zip directory gives of each member. Natively zlib
// does both; in a browser's page the page's fflate inflates, since emscripten has zlib only as a
// port it downloads. Either way a stream that is damaged or cut short ends, never hangs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace kit {

class RawInflater {
public:
  enum class Step {
    more,    // the stream goes on: give it more input, or more room
    end,     // the stream's last block is inflated and all it made handed out
    damaged, // the stream is no deflate stream, or one its inflater cannot go on with
  };
  struct Result {
    std::size_t taken = 0; // bytes of `in` consumed; the next call starts after them
    std::size_t made = 0;  // bytes written at the start of `out`
    Step step = Step::more;
  };

  RawInflater();
  ~RawInflater();
  RawInflater(const RawInflater&) = delete;
  RawInflater& operator=(const RawInflater&) = delete;

  // Inflates what it can of `in` into `out`. A call that takes nothing and makes nothing with
  // `step` more can go no further with this input: the stream is cut short, if `in` was all.
  Result inflate(std::string_view in, std::span<char> out);

private:
  struct State;
  std::unique_ptr<State> state_;
};

// The CRC-32 of zip and PNG (reflected, polynomial 0xEDB88320), `crc` that of the bytes before.
std::uint32_t crc32(std::uint32_t crc, std::string_view bytes);

} // namespace kit
