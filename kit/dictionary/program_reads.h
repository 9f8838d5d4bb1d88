// The program's own readers run on the kit's files: the dictionary's loader and the text's
// reader over the bytes the kit read, so that what the kit says of a file is what the program
// does with it, and what the kit says when the program could not read one.
#pragma once

#include "system/report.h"
#include "tarnavelo_readers.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// Whether a command's DICTIONARY is the program's dictionary, a name ending in .dat
// (t-grid1.dat); any other is a dictionary source.
bool names_program_dictionary(std::string_view path);

// A dictionary file, its bytes and what the program's loader made of them.
struct LoadedDictionary {
  std::string bytes;
  std::unique_ptr<tarnavelo::Dictionary> tables;
};

// Reads the file whole and loads it with the program's loader: the file and its tables, or
// nothing after an error that says why the program cannot load it.
std::optional<LoadedDictionary> load_dictionary_file(const std::string& path, Report& report);

// Where each character of the loaded dictionary stands, as the program looks it up.
std::unique_ptr<tarnavelo::CharacterIndex> index_of(const tarnavelo::Dictionary& dictionary);

// The text's bytes read as the program reads its text: the grid, or nothing after an error that
// names the text `shown` and what the program would print.
std::unique_ptr<tarnavelo::TextGrid> read_text_reported(std::string_view bytes,
                                                        const std::string& shown, Report& report);

} // namespace kit
