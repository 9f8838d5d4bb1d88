// The raw inflater and the CRC-32 by zlib, natively and in the Windows build.
#include "tables/raw_inflate.h"

#include <algorithm>
#include <zlib.h>

namespace kit {

namespace {

// zlib counts in uInt; larger spans are given a piece of this size at a time.
constexpr std::size_t kMostAtOnce = std::size_t{1} << 30;

} // namespace

struct RawInflater::State {
  z_stream stream{};
  bool started = false;
  ~State() {
    if (started)
      inflateEnd(&stream);
  }
};

RawInflater::RawInflater() : state_(std::make_unique<State>()) {
  state_->started = inflateInit2(&state_->stream, -MAX_WBITS) == Z_OK;
}

RawInflater::~RawInflater() = default;

RawInflater::Result RawInflater::inflate(std::string_view in, std::span<char> out) {
  if (!state_->started)
    return {0, 0, Step::damaged};
  z_stream& stream = state_->stream;
  const uInt given_in = static_cast<uInt>(std::min(in.size(), kMostAtOnce));
  const uInt given_out = static_cast<uInt>(std::min(out.size(), kMostAtOnce));
  // inflate never reads past avail_in, so a cut stream ends, never hangs.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  stream.avail_in = given_in;
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = given_out;
  const int result = ::inflate(&stream, Z_NO_FLUSH);
  const Result done{given_in - stream.avail_in, given_out - stream.avail_out, Step::more};
  switch (result) {
    case Z_STREAM_END:
      return {done.taken, done.made, Step::end};
    case Z_OK:
    case Z_BUF_ERROR: // no progress possible with what it was given: more is needed
      return done;
    default:
      return {done.taken, done.made, Step::damaged};
  }
}

std::uint32_t crc32(std::uint32_t crc, std::string_view bytes) {
  uLong value = crc;
  while (!bytes.empty()) {
    const std::size_t piece = std::min(bytes.size(), kMostAtOnce);
    value = ::crc32(value, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(piece));
    bytes.remove_prefix(piece);
  }
  return static_cast<std::uint32_t>(value);
}

} // namespace kit
