// A cell written in a source: as its character where the character gives the cell back, else as
// its code.
#include "source/dictionary_source.h"
#include "tarnavelo_formats.h"

#include <gtest/gtest.h>

namespace {

using tarnavelo::Cell;

TEST(DictionarySource, EscapesWhatACharacterWouldNotGiveBack) {
  // A2A4 decodes to ═, which encodes to F9F9; A140 is the ideographic space, a separator.
  EXPECT_EQ(kit::cell_in_source(Cell{{'\xA2', '\xA4'}}), "<A2A4>");
  EXPECT_EQ(kit::cell_in_source(Cell{{'\xA1', '\x40'}}), "<A140>");
  EXPECT_EQ(kit::cell_in_source(Cell{{' ', ' '}}), "<2020>");
  EXPECT_EQ(kit::cell_in_source(Cell{{'\xA7', '\xDA'}}), "我");
}

} // namespace
