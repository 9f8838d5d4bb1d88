// The kit's subcommands, each in a file of its own.
#pragma once

#include "messages/report.h"
#include "system/cli.h"
#include "system/terminal.h"

#include <optional>
#include <string>

namespace kit {

extern const Command kBuildCommand;   // build.cpp
extern const Command kDumpCommand;    // dump.cpp
extern const Command kCheckCommand;   // check.cpp
extern const Command kTextCommand;    // text.cpp
extern const Command kMissingCommand; // missing.cpp
extern const Command kRubyCommand;    // ruby.cpp
extern const Command kImportCommand;  // import.cpp

// The work of check and dump without the console, which the fuzz targets use too: check's
// summary line, and dump's source; nothing when the file cannot be read or loaded.
std::optional<std::string> check_dictionary(const std::string& path, Report& report);
std::optional<std::string> dump_dictionary(const std::string& path, Report& report);

} // namespace kit
