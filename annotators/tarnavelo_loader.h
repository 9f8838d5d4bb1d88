// The dictionary loader's own tables, as the last extract left them. The program has no use for
// them past extract; the kit reads a dictionary through them, and through `lines_read` learns
// where one that cannot be loaded goes wrong.
#pragma once

#include "tarnavelo.h"

#include <cstdint>

namespace tarnavelo {

inline constexpr int kDictionaryLines = kCharacterRows + 2 * kSyllableRows + 1;

// The character rows, as read.
extern Cell gdc[kCharacterRows][kFieldsPerRow];
// The syllable rows, as read.
extern Syllable gdh[kSyllableRows][kFieldsPerRow];
// The count rows, as read: count s is the number of characters that have syllable s.
extern std::int32_t count[kSyllableRows][kFieldsPerRow];
// The trailer's value, read and never used.
extern std::int32_t max;
// The syllables in reading order.
extern Syllable listgdh[kSyllableCount];
// The counts in reading order.
extern std::int32_t listct[kSyllableCount];
// How many of the dictionary's lines have been read whole.
extern int lines_read;

} // namespace tarnavelo
