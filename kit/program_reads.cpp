// The readers under the record layer's end trap, which turns the run's end into an exception
// here; the layer is made fresh before each read.
#include "program_reads.h"

#include "run.h"
#include "tarnavelo.h"
#include "tarnavelo_loader.h"

#include <cstring>

namespace kit {

namespace {

[[noreturn]] void throw_failure(const records::RunEnd& end) {
  // The diagnostic's lines end as the platform's text streams end them.
  std::string_view message = end.diagnostic.substr(0, end.diagnostic.find('\n'));
  if (message.ends_with('\r'))
    message.remove_suffix(1);
  throw ReadFailure{tarnavelo::lines_read, end.code, end.platform_error, std::string(end.context),
                    std::string(message)};
}

template <typename Read> std::optional<ReadFailure> caught(Read read) {
  records::reset_layer();
  records::set_end_trap(throw_failure);
  std::optional<ReadFailure> failure;
  try {
    read();
  } catch (const ReadFailure& ended) {
    failure = ended;
  }
  records::set_end_trap(nullptr);
  return failure;
}

} // namespace

std::optional<ReadFailure> load_dictionary(const std::string& path) {
  using namespace tarnavelo;
  // The program's lists start zero-filled, and entries past the counts keep what they held.
  std::memset(chars, 0, sizeof chars);
  std::memset(sound, 0, sizeof sound);
  return caught([&] { extract(chars, sound, path); });
}

TextRead read_text(const std::string& path) {
  using namespace tarnavelo;
  std::memset(grid, 0, sizeof grid);
  TextRead text;
  text.failure = caught([&] { text.lines = read_text_grid(kCellsPerLine, path); });
  return text;
}

std::optional<int> read_text_reported(const std::string& path, std::string_view shown,
                                      Report& report) {
  TextRead text = read_text(path);
  if (!text.failure)
    return text.lines;
  report.error({shown}, "tarnavelo cannot read the text; it would end abnormally with \"" +
                            text.failure->message + "\"");
  return std::nullopt;
}

} // namespace kit
