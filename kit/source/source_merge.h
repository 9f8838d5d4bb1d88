// A person's own source on top of another: the added source's readings of a character come
// before the first source's (those it repeats are not repeated), its word replaces the same word
// with all its readings, and its new characters and words join. Its characters and words are
// marked as a person's own, which the lookup puts over the others' (source_lookup.h). Its usage
// of a reading replaces the first source's usage of the same reading; the first source's
// accent, origin and licence stand where it gives them.
#pragma once

#include "source/dictionary_source.h"

#include <string>

namespace kit {

// What an added source did, each of its entries counted once: characters new to the source
// below, characters it had that now come with the added source's reading first, new words,
// words whose readings the added source's replace, and the usages of readings (their parts of
// speech and examples) new to the source below or put in place of its own.
struct MergeCount {
  long long characters_added = 0;
  long long characters_given_first = 0;
  long long words_added = 0;
  long long words_replaced = 0;
  long long usages_added = 0;
  long long usages_replaced = 0;
};

// Merges `added` into `base`. The groups of the program's dictionary are made again from the
// readings, each under its syllable's first group, and their order is left to build: a source
// that was written as syllable lines has them no more.
MergeCount merge_source(DictionarySource& base, const DictionarySource& added);

// The count as a note says it, each number as what it counts, those of none left out: "4
// characters given their first reading, 1 word added".
std::string merge_note(const MergeCount& count);

} // namespace kit
