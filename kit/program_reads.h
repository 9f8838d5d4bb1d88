// The program's own readers run in the kit's process: the dictionary's loader and the text's
// reader, with the run's end that a failure brings caught, so that what the kit says of a file
// is what the program does with it.
#pragma once

#include "report.h"

#include <optional>
#include <string>
#include <string_view>

namespace kit {

// How a reader ended the run it could not finish.
struct ReadFailure {
  int lines_read; // the dictionary's lines read whole before it (the loader's only)
  int code;       // the platform's error number, or a code of the record layer's
  bool platform_error;
  std::string context; // "open", "fmt", "read start", ...
  std::string message; // the first line of the diagnostic the program prints
};

// Loads the dictionary as the program does, into its tables (tarnavelo::chars and sound, and
// the loader's own): the failure that would end the program's run, if any. The file must exist:
// the loader would create a missing one.
std::optional<ReadFailure> load_dictionary(const std::string& path);

// Reads the text as the program does, into tarnavelo::grid: the lines read, or the failure.
// The file must exist.
struct TextRead {
  int lines = 0;
  std::optional<ReadFailure> failure;
};
TextRead read_text(const std::string& path);
// The same, with the failure said as an error that names the text `shown` and what the program
// would print: the lines read, or nothing.
std::optional<int> read_text_reported(const std::string& path, std::string_view shown,
                                      Report& report);

} // namespace kit
