// A source as a command reads it: the file and the sources added on top of it (--add), each
// read, parsed and merged in turn, with a note of what each added source added and replaced.
#pragma once

#include "messages/report.h"
#include "source/dictionary_source.h"
#include "source/source_parser.h"
#include "text/byte_input.h"

#include <optional>
#include <string>
#include <vector>

namespace kit {

struct SourceFiles {
  std::string path;
  std::vector<std::string> added; // in the order given; each on top of those before it
};

// The merged source, each file read from `inputs` as it comes; nothing after an error in one of
// the files, which says why. A file that was
// read and holds mistakes is named in `mistaken`, for the caller's last line. Where asked, each
// file's origin, in turn, goes to `origins`: the merged source keeps only the first's.
std::optional<DictionarySource> read_source_files(Inputs& inputs, const SourceFiles& files,
                                                  bool allow_duplicates, SourceLimits limits,
                                                  Report& report, std::string& mistaken,
                                                  std::vector<SourceOrigin>* origins = nullptr);

} // namespace kit
