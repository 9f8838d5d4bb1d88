// The dictionary file t-grid1.dat: written from a source in the layout the program reads, and
// what the program's loader says of one it cannot read, in the kit's words.
#pragma once

#include "source/dictionary_source.h"
#include "system/report.h"
#include "tarnavelo_readers.h"

#include <optional>
#include <string>
#include <string_view>

namespace kit {

// The dictionary's bytes: every section at its full size, unused positions blank (counts 0).
std::string dictionary_bytes(const DictionarySource& source);

// Says, as an error at the line where the program stops, why it cannot load the file and what
// it will print.
void report_load_failure(const tarnavelo::ReadFailure& failure, const std::string& path,
                         std::string_view bytes, Report& report);

// Where the fields of the loader's tables stand in the file: position k (from 0) of the
// characters, the syllables and the counts.
Place place_of_cell(std::string_view file, int k);
Place place_of_syllable(std::string_view file, int s);
Place place_of_count(std::string_view file, int s);

} // namespace kit
