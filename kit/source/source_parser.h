// Reading a dictionary source (see dictionary_source.h for its lines).
#pragma once

#include "messages/report.h"
#include "source/dictionary_source.h"

#include <optional>
#include <string_view>

namespace kit {

// Whether a source must fit the program's dictionary (its syllables, its characters, the
// characters a syllable may have), as one that is built must; one that the kit reads itself may
// be larger.
enum class SourceLimits { program, none };

// The source in the file's bytes (read as a user's file: a byte order mark dropped, UTF-16
// refused, any line end), or nothing when they hold mistakes, each reported with its line and
// column (columns count characters). A character twice under one syllable is a mistake unless
// allowed.
std::optional<DictionarySource> parse_source(std::string_view bytes, std::string_view file,
                                             bool allow_duplicates, SourceLimits limits,
                                             Report& report);

} // namespace kit
