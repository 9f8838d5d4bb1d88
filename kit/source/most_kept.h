// The most characters whose first readings one order of the syllables keeps first, each counted
// for what it is worth (a person's own outweighs the others). A character with several readings
// wants the syllable of its first before those of its others; the wants of all the characters
// ask for a ring where syllables wait on one another (ka1 before kb1 for one character, kb1
// before ka1 for another), and some must be given up. Only the syllables of one ring wait on one
// another, so each ring is settled alone: a small one by trying, in effect, every order of its
// syllables, and one too large for that as another search left it.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace kit {

// What a character with several readings wants of the order: the group of its first reading
// before those of its others.
struct FirstBefore {
  std::size_t first;
  std::vector<std::size_t> others;
  long long weight = 1; // what keeping it is worth
};

// Of the wants on `groups` groups, the most worth that one order can keep: true for each kept,
// and the kept have no ring. `kept` are those that another order keeps, taken in a ring of more
// groups than can be tried.
std::vector<bool> most_kept(std::size_t groups, std::span<const FirstBefore> wanted,
                            std::vector<bool> kept);

} // namespace kit
