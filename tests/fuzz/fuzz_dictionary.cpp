// The kit's reading of a dictionary file, behind check and dump, on any bytes: through the
// program's loader, the warnings, and the dump. A dump without a warning must build again. The
// ruby page of a line made of the input's first bytes, looked up in what was loaded, must be
// UTF-8 without control characters other than line feeds.
#include "commands.h"
#include "dictionary_source.h"
#include "fuzz_support.h"
#include "ruby_page.h"
#include "tarnavelo.h"
#include "tarnavelo_index.h"
#include "utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void check_ruby_page(const std::uint8_t* data, std::size_t size) {
  tarnavelo::index_chars(tarnavelo::chars);
  std::memset(tarnavelo::grid[0], ' ', sizeof tarnavelo::grid[0]);
  std::memcpy(tarnavelo::grid[0], data, std::min(size, sizeof tarnavelo::grid[0]));
  std::string page = kit::ruby_page(1, {"t-input.txt", "t-grid1.dat"});
  for (std::size_t at = 0; at < page.size();) {
    kit::utf8::Decoded decoded = kit::utf8::decode(page, at);
    if (!decoded.valid || (decoded.code_point < 0x20 && decoded.code_point != '\n'))
      std::abort();
    at += decoded.length;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScratchFolder folder;
  write_input_file("t-grid1.dat", {reinterpret_cast<const char*>(data), size});
  std::string messages;
  kit::Report check_report(messages);
  std::optional<std::string> summary = kit::check_dictionary("t-grid1.dat", check_report);
  kit::Report dump_report(messages);
  std::optional<std::string> source = kit::dump_dictionary("t-grid1.dat", dump_report);
  if (summary.has_value() != source.has_value())
    std::abort();
  if (source && dump_report.warnings() == 0) {
    kit::Report build_report(messages);
    if (!kit::parse_source(*source, "dump.txt", true, build_report))
      std::abort();
  }
  if (summary)
    check_ruby_page(data, size);
  return 0;
}
