/*
 * Copies each text into a fixed buffer and, while writes is on, sends it straight on to standard
 * error. Numbers and line ends go through put as well, so the buffer holds them in the same order.
 */
#include "diagnostic.h"

#include "platform.h"

#include <cstring>

namespace records::diagnostic {

namespace {

char kept[4096];
std::size_t kept_length = 0;
bool writes = true;

// What no longer fits is dropped: with 4090 bytes kept, a text of 10 adds its first 6.
void keep(std::string_view text) {
  std::size_t room = sizeof kept - kept_length;
  std::size_t size = text.size() < room ? text.size() : room;
  std::memcpy(kept + kept_length, text.data(), size);
  kept_length += size;
}

} // namespace

void put(std::string_view text) {
  keep(text);
  while (writes && !text.empty()) {
    int error = 0;
    std::int64_t count =
        platform::write_file(platform::standard_error(), text.data(), text.size(), error);
    // Only an interrupted write is tried again; another error, or a count of 0, ends the loop with
    // the rest unwritten, though kept.
    if (count <= 0 && !(count < 0 && platform::is_interrupted(error)))
      return;
    if (count > 0)
      text.remove_prefix(static_cast<std::size_t>(count));
  }
}

void put_number(long long value) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* start = end;
  // Negated as unsigned, since the lowest long long has no positive counterpart.
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  // The test comes last so that 0 still gives one digit.
  do {
    *--start = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0)
    *--start = '-';
  put({start, static_cast<std::size_t>(end - start)});
}

void end_line() { put(platform::standard_streams_are_text() ? "\r\n" : "\n"); }

// The view looks into the buffer itself, so text put after forget_written overwrites what it
// shows.
std::string_view written() { return {kept, kept_length}; }

void forget_written() { kept_length = 0; }

void write_to_standard_error(bool on) { writes = on; }

} // namespace records::diagnostic
