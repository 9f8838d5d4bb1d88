// A combining mark is a character in one of the table's runs, at every code point.
#include "text/characters.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(Characters, AMarkIsOneOfTheTablesRunsAtEveryCodePoint) {
  long differing = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    const bool in_a_run =
        std::any_of(kit::kCombiningMarks.begin(), kit::kCombiningMarks.end(),
                    [&](const auto& run) { return run.first <= c && c <= run.last; });
    differing += kit::is_mark(c) != in_a_run;
  }
  EXPECT_EQ(differing, 0);
}

} // namespace
