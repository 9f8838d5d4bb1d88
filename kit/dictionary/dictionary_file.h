// The dictionary file t-grid1.dat: written from a source in the layout the program reads, read
// with the program's own loader, and what the loader says of one it cannot read, in the kit's
// words.
#pragma once

#include "messages/report.h"
#include "source/dictionary_source.h"
#include "tarnavelo_readers.h"

#include <optional>
#include <string>
#include <string_view>

namespace kit {

// The dictionary's bytes: every section at its full size, unused positions blank (counts 0).
std::string dictionary_bytes(const DictionarySource& source);

// Whether a command's DICTIONARY is the program's dictionary, a name ending in .dat
// (t-grid1.dat); any other is a dictionary source.
bool names_program_dictionary(std::string_view path);

// A dictionary file, its bytes and what the program's loader made of them.
struct DictionaryFile {
  std::string bytes;
  tarnavelo::LoadedDictionary loaded;
};

// The file's bytes loaded with the program's loader: the file and what the program reads of it,
// or nothing after an error at `path` that says why the program cannot load it.
std::optional<DictionaryFile> load_dictionary_file(std::string bytes, const std::string& path,
                                                   Report& report);

// Where field k (from 0) of a section of the file stands.
Place place_in(std::string_view file, const tarnavelo::DictionarySection& section, int k);

} // namespace kit
