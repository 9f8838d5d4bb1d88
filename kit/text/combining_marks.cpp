// The Basic Multilingual Plane's marks, a bit each, made once from the table of their runs: a
// text's punctuation and other characters outside Han are tested in one step, where a search of
// the runs takes a dozen.
#include "text/characters.h"

namespace kit {

const std::bitset<kPlaneSize>& bmp_combining_marks() {
  static const std::bitset<kPlaneSize> marks = [] {
    std::bitset<kPlaneSize> made;
    for (const CombiningRange& range : kCombiningMarks) {
      for (char32_t c = range.first; c <= range.last && c < kPlaneSize; ++c)
        made.set(c);
    }
    return made;
  }();
  return marks;
}

} // namespace kit
