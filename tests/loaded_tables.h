// The loader's own tables behind a loaded dictionary, which the program's tests look at.
#pragma once

#include "tarnavelo_dictionary.h"
#include "tarnavelo_readers.h"

namespace tarnavelo {

struct LoadedTables {
  static const ExpandedDictionary& of(const LoadedDictionary& dictionary) {
    return *dictionary.tables_;
  }
};

} // namespace tarnavelo
