// The program's entry: --help and --version answer without touching a file; every other start,
// with or without arguments, is the conversion run.
#include "records.h"
#include "tarnavelo.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr std::string_view kUsage =
    "Usage: tarnavelo\n"
    "\n"
    "Annotates a Big5 text with its Hakka pronunciation. Run in a folder that holds the\n"
    "dictionary t-grid1.dat and the text t-input.txt; writes the page t-output.htm, in which\n"
    "each line of the text is followed by the readings of its characters (+++ where the\n"
    "dictionary has none). It reads no settings, and ignores other arguments.\n"
    "\n"
    "  -h, --help     show this help and touch no file\n"
    "  --version      show the version and touch no file\n"
    "\n"
    "To prepare a UTF-8 text and to make, check or edit a dictionary: tarnavelo-kit --help\n"
    "The files' formats and the diagnostics: man tarnavelo\n"
    "Web site: " TARNAVELO_WEBSITE "\n";

constexpr std::string_view kVersion = "tarnavelo " TARNAVELO_VERSION "\n";

// Status 0, or 1 when standard output could not take the text.
int answer(std::string_view text) {
  bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  if (std::fflush(stdout) != 0 || !written) {
    std::fputs("tarnavelo: could not write to standard output\n", stderr);
    return 1;
  }
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h")
      return answer(kUsage);
    if (argument == "--version")
      return answer(kVersion);
  }
  records::start_run(tarnavelo::run_conversion);
}
