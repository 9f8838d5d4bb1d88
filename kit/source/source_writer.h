// Writing a dictionary source: the one writer of what the parser reads, for dump and import.
#pragma once

#include "source/dictionary_source.h"

#include <string>
#include <string_view>

namespace kit {

// How a character's readings are written.
enum class SourceForm {
  // A line a group, as the program's dictionary holds them, in its order; a character that code
  // page 950 lacks in an entry after them.
  syllable_lines,
  // An entry a character, its readings in the source's order, the characters in the order of
  // their first reading.
  entries,
};

// The source text: the header's lines as comments, the characters' readings in the form asked
// for, then an entry a word, the accent, origin and licence where they are given, each reading's
// usage (its part line, then its examples), then the trailer where it is not the number of
// characters. A line end inside a text becomes a blank.
// Parsed again, it gives the same groups, the same words, and each character's readings in the
// same order, but that syllable lines give a character of the code page its readings in the order
// of their lines, which is the program's.
std::string format_source(const DictionarySource& source, std::string_view header, SourceForm form);

} // namespace kit
