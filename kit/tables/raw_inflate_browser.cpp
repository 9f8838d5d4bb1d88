// The raw inflater in a browser's page, by fflate's streaming Inflate, which the page loads
// before the module as globalThis.fflate; and a CRC-32 of its own, by a table. fflate takes each
// piece whole and hands out all it makes of it, so what this side has no room for yet waits in
// a queue on the JavaScript side. The inflaters live in a table there, each named by a number.
#include "tables/raw_inflate.h"

#include <algorithm>
#include <array>
#include <emscripten.h>

// clang-format off
EM_JS(int, kit_inflater_open, (), {
  if (!globalThis.fflate || !globalThis.fflate.Inflate)
    throw new Error("the page loads fflate before the kit's module");
  const table = globalThis.kitInflaters || (globalThis.kitInflaters = {next: 1, open: new Map()});
  const id = table.next++;
  const inflater = {queue: [], first: 0, damaged: false};
  inflater.stream = new globalThis.fflate.Inflate((chunk) => {
    if (chunk.length > 0)
      inflater.queue.push(chunk);
  });
  table.open.set(id, inflater);
  return id;
});

// Pushes `size` bytes at `data`: false if fflate finds the stream damaged.
EM_JS(int, kit_inflater_push, (int id, const char* data, int size), {
  const inflater = globalThis.kitInflaters.open.get(id);
  try {
    // fflate reads the piece during the push and keeps a copy of what it has not used.
    inflater.stream.push(HEAPU8.subarray(data, data + size), false);
    return 1;
  } catch (error) {
    inflater.damaged = true;
    return 0;
  }
});

// Copies at most `room` bytes of what the stream has made to `out`; returns how many.
EM_JS(int, kit_inflater_pull, (int id, char* out, int room), {
  const inflater = globalThis.kitInflaters.open.get(id);
  let made = 0;
  while (made < room && inflater.queue.length > 0) {
    const chunk = inflater.queue[0];
    const piece = Math.min(room - made, chunk.length - inflater.first);
    HEAPU8.set(chunk.subarray(inflater.first, inflater.first + piece), out + made);
    made += piece;
    inflater.first += piece;
    if (inflater.first === chunk.length) {
      inflater.queue.shift();
      inflater.first = 0;
    }
  }
  return made;
});

// Whether the stream's last block is inflated: fflate's state says so (its final block's flag
// set, and no block left open), though it has no call that tells.
EM_JS(int, kit_inflater_ended, (int id), {
  const state = globalThis.kitInflaters.open.get(id).stream.s;
  return state.f && !state.l ? 1 : 0;
});

EM_JS(int, kit_inflater_waiting, (int id), {
  return globalThis.kitInflaters.open.get(id).queue.length > 0 ? 1 : 0;
});

EM_JS(void, kit_inflater_close, (int id), {
  globalThis.kitInflaters.open.delete(id);
});
// clang-format on

namespace kit {

namespace {

// A piece pushed at a time: fflate joins what it has not used of one piece to the next, so
// small pieces keep that copy small.
constexpr std::size_t kMostPushed = 64 * 1024;

constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    std::uint32_t value = byte;
    for (int bit = 0; bit < 8; ++bit)
      value = (value & 1) != 0 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
    table[byte] = value;
  }
  return table;
}();

} // namespace

struct RawInflater::State {
  int id = kit_inflater_open();
  bool damaged = false;
  ~State() { kit_inflater_close(id); }
};

RawInflater::RawInflater() : state_(std::make_unique<State>()) {}

RawInflater::~RawInflater() = default;

RawInflater::Result RawInflater::inflate(std::string_view in, std::span<char> out) {
  State& state = *state_;
  if (state.damaged)
    return {0, 0, Step::damaged};
  const int room = static_cast<int>(std::min<std::size_t>(out.size(), 1u << 30));
  Result result;
  result.made = static_cast<std::size_t>(kit_inflater_pull(state.id, out.data(), room));
  while (result.made < static_cast<std::size_t>(room) && result.taken < in.size() &&
         !kit_inflater_ended(state.id)) {
    const std::size_t piece = std::min(in.size() - result.taken, kMostPushed);
    if (!kit_inflater_push(state.id, in.data() + result.taken, static_cast<int>(piece))) {
      state.damaged = true;
      return {result.taken + piece, result.made, Step::damaged};
    }
    result.taken += piece;
    result.made += static_cast<std::size_t>(kit_inflater_pull(
        state.id, out.data() + result.made, room - static_cast<int>(result.made)));
  }
  if (kit_inflater_ended(state.id) && !kit_inflater_waiting(state.id))
    result.step = Step::end;
  return result;
}

std::uint32_t crc32(std::uint32_t crc, std::string_view bytes) {
  crc = ~crc;
  for (const char byte : bytes)
    crc = kCrcTable[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

} // namespace kit
