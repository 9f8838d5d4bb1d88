// The importer's take of a headword and its syllables.
#include "source/dictionary_source.h"
#include "tables/importer.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(Importer, AWordMayHoldASquareForASyllableWithoutACharacterButNoCharacterIsOne) {
  // Placeholder syllables. □ stands for any syllable without a character: in a word it is read
  // as the word reads it, without one it is no headword, and it gets no reading of its own.
  kit::Importer importer;
  EXPECT_EQ(importer.take("□甲", "ka1 kb1"), std::nullopt);
  EXPECT_EQ(importer.take("□甲", "kc1 kb1"), std::nullopt);
  EXPECT_EQ(importer.take("□", "ka1"), kit::Skipped::not_han);
  EXPECT_EQ(importer.take("□□", "ka1 kb1"), kit::Skipped::not_han);
  const kit::DictionarySource source = importer.source();
  ASSERT_EQ(source.readings.size(), 1u);
  EXPECT_EQ(source.readings[0].character, U'甲');
  ASSERT_EQ(source.words.size(), 2u);
  EXPECT_EQ(source.words[0].characters, U"□甲");
  EXPECT_EQ(source.words[1].syllables, (std::vector<std::string>{"kc1", "kb1"}));
}

} // namespace
