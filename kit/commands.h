// The kit's subcommands, each in a file of its own.
#pragma once

#include "cli.h"

namespace kit {

extern const Command kBuildCommand;   // build.cpp
extern const Command kDumpCommand;    // dump.cpp
extern const Command kCheckCommand;   // check.cpp
extern const Command kTextCommand;    // text.cpp
extern const Command kMissingCommand; // missing.cpp

} // namespace kit
