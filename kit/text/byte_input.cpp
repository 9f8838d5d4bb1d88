// Reading an input whole.
#include "text/byte_input.h"

namespace kit {

// Gathers an input's pieces into one string, and drops what was read if the input failed; a named
// input is opened first, then read likewise.
std::optional<std::string> read_all(ByteInput& input, Report& report) {
  std::string bytes;
  while (input.read_more(bytes, report)) {
  }
  if (input.failed())
    return std::nullopt;
  return bytes;
}

std::optional<std::string> read_all(Inputs& inputs, const std::string& name, Report& report) {
  std::unique_ptr<ByteInput> input = inputs.open(name, report);
  if (!input)
    return std::nullopt;
  return read_all(*input, report);
}

} // namespace kit
