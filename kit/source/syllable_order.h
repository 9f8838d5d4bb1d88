// The order of a source's syllable groups in the program's dictionary. The program gives a
// character its readings in the order of the syllables' places in the file, so a character's
// commonest reading comes first on its page only where that syllable comes before the
// character's other ones. A source written as entries says which reading is the commonest but
// not how to order the syllables: they are put in an order that keeps the first reading first
// for as many characters as can be: next, a syllable that no character still kept needs after
// another, else the one that gives up the fewest; and where that gives up more than it must,
// the same with the fewest given up from the start (most_kept.h). A character of a person's own
// source (source_merge.h) counts before all others.
#pragma once

#include "source/dictionary_source.h"

#include <vector>

namespace kit {

// Orders the groups; the characters whose first reading could not be kept first, in the
// source's order.
std::vector<char32_t> order_for_first_readings(DictionarySource& source);

} // namespace kit
