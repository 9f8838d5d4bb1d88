/*
 * Grows the shared record's heap buffer on demand, keeping its bytes.
 */
#include "layer.h"

#include <cstdlib>

namespace records {

Record record;

void Record::grow(std::size_t needed) {
  std::size_t wanted = capacity == 0 ? 256 : capacity;
  // From empty, a need of 600 gives 1024.
  while (wanted < needed)
    wanted *= 2;
  void* grown = std::realloc(bytes, wanted);
  if (grown == nullptr)
    io_fatal(113, "malloc failure");
  bytes = static_cast<char*>(grown);
  capacity = wanted;
}

} // namespace records
