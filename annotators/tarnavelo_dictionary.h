// The dictionary as the loader leaves it, and the loader: the four sections of t-grid1.dat read
// into their tables, then flattened and expanded into the lists of characters and readings.
#pragma once

#include "tarnavelo_formats.h"
#include "tarnavelo_input.h"

#include <algorithm>
#include <cstdint>

namespace tarnavelo {

// Every table starts zero-filled (a static instance, or one made with `new Dictionary()`), and
// entries past what the file fills keep their zeros. Each section is read straight into its list,
// in reading order: a row of the file is 20 entries of its list.
struct Dictionary {
  // The character list, in the order of the character rows.
  Cell chars[kCharacterCount];
  // The syllables in reading order; then one more, never written, the zero bytes that the
  // characters past the counts read as (kZeroReading).
  Syllable listgdh[kSyllableCount + 1];
  // The counts in reading order: count s is the number of characters that have syllable s. A
  // count field's few columns hold no number that needs more than two bytes.
  std::int16_t listct[kSyllableCount];
  // The trailer's value, read and never used.
  std::int32_t max;
  // How many of the file's lines have been read whole: where a load that ended the run stopped.
  int lines_read;
};

// The dictionary with the reading of each entry of `chars` written out: what the readers answer
// with. The program has no use for it; its index gives each cell its readings.
struct ExpandedDictionary : Dictionary {
  // The reading of each entry of `chars`, as the counts assign them; zero bytes past them.
  Syllable sound[kCharacterCount];
};

// The walk from counts to positions: syllable s gives its reading to `size` characters of the
// list from position `first`, each count in turn taking the next characters, until the list is
// full; a negative count takes none. `visit(s, first, size)` for every syllable position.
template <class Visit> void for_each_group(const Dictionary& dictionary, Visit visit) {
  int first = 0;
  for (int s = 0; s < kSyllableCount; ++s) {
    int size = std::clamp<int>(dictionary.listct[s], 0, kCharacterCount - first);
    visit(s, first, size);
    first += size;
  }
}

// Loads the dictionary: the program's file, or the bytes the input holds. A failure ends the run.
void extract(Dictionary& dictionary, const Input& input = {kDictionaryFile});
// Writes out the reading of each entry of `chars`, on zero-filled `sound`.
void expand(ExpandedDictionary& dictionary);

} // namespace tarnavelo
