// The dictionary as the loader leaves it, and the loader: the four sections of t-grid1.dat read
// into their tables, then flattened and expanded into the lists of characters and readings.
#pragma once

#include "tarnavelo_formats.h"
#include "tarnavelo_input.h"

#include <algorithm>
#include <cstdint>

namespace tarnavelo {

// Every table starts zero-filled (a static instance, or one made with `new Dictionary()`), and
// entries past what the file fills keep their zeros.
struct Dictionary {
  // The character list, in the order of the character rows.
  Cell chars[kCharacterCount];
  // The reading of each entry of `chars`, as the counts assign them.
  Syllable sound[kCharacterCount];
  // The character rows, as read.
  Cell gdc[kCharacterRows][kFieldsPerRow];
  // The syllable rows, as read.
  Syllable gdh[kSyllableRows][kFieldsPerRow];
  // The count rows, as read: count s is the number of characters that have syllable s.
  std::int32_t count[kSyllableRows][kFieldsPerRow];
  // The trailer's value, read and never used.
  std::int32_t max;
  // The syllables in reading order.
  Syllable listgdh[kSyllableCount];
  // The counts in reading order.
  std::int32_t listct[kSyllableCount];
  // How many of the file's lines have been read whole: where a load that ended the run stopped.
  int lines_read;
};

// The walk from counts to positions: syllable s gives its reading to `size` characters of the
// list from position `first`, each count in turn taking the next characters, until the list is
// full; a negative count takes none. `visit(s, first, size)` for every syllable position.
template <class Visit> void for_each_group(const Dictionary& dictionary, Visit visit) {
  int first = 0;
  for (int s = 0; s < kSyllableCount; ++s) {
    int size = std::clamp(dictionary.listct[s], 0, kCharacterCount - first);
    visit(s, first, size);
    first += size;
  }
}

// Loads the dictionary: the program's file, or the bytes the input holds. A failure ends the run.
void extract(Dictionary& dictionary, const Input& input = {kDictionaryFile});

} // namespace tarnavelo
