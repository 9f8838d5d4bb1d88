// Reading a source and the sources added on top of it.
#include "source/source_file.h"

#include "source/source_merge.h"

namespace kit {

namespace {

// A file that cannot be read returns nothing and leaves `mistaken` as it was; only a failed parse
// sets it, so the caller can tell the two apart.
std::optional<DictionarySource> read_one(Inputs& inputs, const std::string& path,
                                         bool allow_duplicates, SourceLimits limits, Report& report,
                                         std::string& mistaken,
                                         std::vector<SourceOrigin>* origins) {
  std::optional<std::string> bytes = read_all(inputs, path, report);
  if (!bytes)
    return std::nullopt;
  std::optional<DictionarySource> source =
      parse_source(*bytes, path, allow_duplicates, limits, report);
  // The origin is taken here, before the merge, which fills only the blanks of the source below
  // and would lose this file's own.
  if (!source)
    mistaken = path;
  else if (origins != nullptr)
    origins->push_back({path, source->origin, source->licence});
  return source;
}

} // namespace

std::optional<DictionarySource> read_source_files(Inputs& inputs, const SourceFiles& files,
                                                  bool allow_duplicates, SourceLimits limits,
                                                  Report& report, std::string& mistaken,
                                                  std::vector<SourceOrigin>* origins) {
  std::optional<DictionarySource> source =
      read_one(inputs, files.path, allow_duplicates, limits, report, mistaken, origins);
  if (!source)
    return std::nullopt;
  // Each file is merged into the result so far, so where several give one character readings, the
  // last file's come first.
  for (const std::string& path : files.added) {
    std::optional<DictionarySource> added =
        read_one(inputs, path, allow_duplicates, limits, report, mistaken, origins);
    if (!added)
      return std::nullopt;
    // Notes on earlier files have already been made when a later one fails.
    report.note({path}, merge_note(merge_source(*source, *added)));
  }
  return source;
}

} // namespace kit
