// tarnavelo-kit's entry: the subcommand named by the first argument, or the kit's own help.
#include "commands/commands.h"
#include "system/file_system.h"
#include "system/terminal.h"

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#ifdef _WIN32
#include "system/wide_text.h"

#include <windows.h>
#endif

namespace {

// The kit's messages and listings are UTF-8, which a Windows console shows as such only while
// its output code page says so; the console's own is put back at the end.
void show_utf8_on_console() {
#ifdef _WIN32
  static const UINT console_code_page = GetConsoleOutputCP();
  if (console_code_page != 0 && SetConsoleOutputCP(CP_UTF8))
    std::atexit([] { SetConsoleOutputCP(console_code_page); });
#endif
}

constexpr const kit::Command* kCommands[] = {
    &kit::kBuildCommand,   &kit::kDumpCommand, &kit::kCheckCommand, &kit::kTextCommand,
    &kit::kMissingCommand, &kit::kRubyCommand, &kit::kImportCommand};

std::string usage() {
  std::string text = "Usage: tarnavelo-kit COMMAND ...\n"
                     "\n"
                     "Prepares what tarnavelo reads: the dictionary t-grid1.dat and the text\n"
                     "t-input.txt, both in code page 950 (Big5).\n"
                     "\n"
                     "Commands:\n";
  for (const kit::Command* command : kCommands) {
    std::string line = "  " + std::string(command->name) + ' ' + std::string(command->synopsis);
    text += line + "\n      " + std::string(command->summary) + "\n";
  }
  text += "\n"
          "'tarnavelo-kit COMMAND --help' tells more of each; man tarnavelo-kit tells all.\n"
          "From a UTF-8 text to a page:\n"
          "  tarnavelo-kit text my-text.txt -o t-input.txt\n"
          "  tarnavelo-kit build dictionary.txt -o t-grid1.dat\n"
          "  tarnavelo-kit missing t-grid1.dat t-input.txt\n"
          "  tarnavelo\n"
          "or, readings above their characters:\n"
          "  tarnavelo-kit ruby t-grid1.dat my-text.txt --from utf-8 -o page.html\n"
          "or, from a published dictionary's table, Hakka as it is written, words and all:\n"
          "  tarnavelo-kit import table.csv -o hakka.txt --characters 詞目 --readings "
          "四縣腔音讀\n"
          "  tarnavelo-kit ruby hakka.txt my-text.txt -o page.html\n";
  return text;
}

// The arguments after the program's name, in UTF-8.
int run_kit(std::span<const std::string> command_line) {
  show_utf8_on_console();
  kit::file_system::remove_partial_file_on_signals();
  std::string_view first = command_line.empty() ? "" : std::string_view(command_line[0]);
  if (first == "--help" || first == "-h")
    return kit::write_standard_output(usage()) ? 0 : 1;
  if (first == "--version")
    return kit::write_standard_output("tarnavelo-kit " TARNAVELO_VERSION "\n") ? 0 : 1;
  for (const kit::Command* command : kCommands) {
    if (command->name == first)
      return kit::run_command(*command, command_line.subspan(1));
  }
  std::string mistake = first.empty()
                            ? "tarnavelo-kit: a command is needed\n"
                            : "tarnavelo-kit: unknown command '" + std::string(first) + "'\n";
  std::fputs(kit::terminal_safe(mistake + "Try 'tarnavelo-kit --help'.\n").c_str(), stderr);
  return kit::kUsageStatus;
}

} // namespace

#ifdef _WIN32
// Windows gives the command line in UTF-16, which holds every file name; the system's code page
// would not.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> command_line;
  for (int i = 1; i < argc; ++i)
    command_line.push_back(kit::utf8_of(argv[i]));
  return run_kit(command_line);
}
#else
int main(int argc, char** argv) { return run_kit(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
