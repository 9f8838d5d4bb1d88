// The kit's reading of a dictionary file, behind check and dump, on any bytes: through the
// program's loader, the warnings, and the dump. A dump without a warning must build again. The
// ruby page of a line made of the input's first bytes, looked up in what was loaded, must be
// UTF-8 without control characters other than line feeds.
#include "commands/commands.h"
#include "fuzz_support.h"
#include "lookup/program_lookup.h"
#include "page/ruby_page.h"
#include "ruby_page_in_memory.h"
#include "source/dictionary_source.h"
#include "source/source_parser.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void check_ruby_page(std::string_view bytes) {
  auto dictionary = tarnavelo::load_dictionary(bytes, "t-grid1.dat");
  if (!dictionary)
    std::abort();
  auto text = std::make_unique<tarnavelo::TextGrid>();
  text->lines = 1;
  std::memset(text->grid[0], ' ', sizeof text->grid[0]);
  std::memcpy(text->grid[0], bytes.data(), std::min(bytes.size(), sizeof text->grid[0]));
  std::string page = kit::ruby_page(kit::annotate_program_text(*text, *dictionary),
                                    {"t-input.txt", {{"t-grid1.dat", "", ""}}});
  check_page_text(page);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScratchFolder folder;
  const std::string_view bytes = {reinterpret_cast<const char*>(data), size};
  write_input_file("t-grid1.dat", bytes);
  std::string messages;
  kit::Report check_report(messages);
  std::optional<std::string> summary = kit::check_dictionary("t-grid1.dat", check_report);
  kit::Report dump_report(messages);
  std::optional<std::string> source = kit::dump_dictionary("t-grid1.dat", dump_report);
  if (summary.has_value() != source.has_value())
    std::abort();
  if (source && dump_report.warnings() == 0) {
    kit::Report build_report(messages);
    if (!kit::parse_source(*source, "dump.txt", true, kit::SourceLimits::program, build_report))
      std::abort();
  }
  if (summary)
    check_ruby_page(bytes);
  return 0;
}
