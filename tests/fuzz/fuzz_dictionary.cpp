// The kit's reading of a dictionary file, behind check and dump, on any bytes: through the
// program's loader, the warnings, and the dump. A dump without a warning must build again.
#include "commands.h"
#include "dictionary_source.h"
#include "fuzz_support.h"

#include <cstdint>
#include <cstdlib>
#include <string>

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
  return 0;
}
