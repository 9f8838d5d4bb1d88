// A person's own source on top of another: the added source's readings of a character come
// before the first source's (those it repeats are not repeated), its word replaces the same word
// with all its readings, and its new characters and words join. Its usage of a reading replaces
// the first source's usage of the same reading; the first source's accent, origin and licence
// stand where it gives them.
#pragma once

#include "source/dictionary_source.h"

namespace kit {

// What an added source did: entries (characters and words) that were new, and ones that it gave
// other readings or an other order.
struct MergeCount {
  long long added = 0;
  long long replaced = 0;
};

// Merges `added` into `base`. The groups of the program's dictionary are made again from the
// readings, each under its syllable's first group, and their order is left to build: a source
// that was written as syllable lines has them no more.
MergeCount merge_source(DictionarySource& base, const DictionarySource& added);

} // namespace kit
