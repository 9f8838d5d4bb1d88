// The dictionary's bytes as the program's loader reads them, and a failure of the loader with the
// lines it read before it.
#include "dictionary/dictionary_file.h"
#include "loaded_tables.h"
#include "messages/report.h"
#include "parsed_source.h"
#include "source/dictionary_source.h"
#include "source/source_parser.h"
#include "tarnavelo_readers.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using tests::parsed;

// What the program's lists hold after loading the bytes.
struct Loaded {
  std::vector<std::string> chars;
  std::vector<std::string> sound;
};

Loaded load(std::string_view bytes, std::size_t entries) {
  auto dictionary = tarnavelo::load_dictionary(bytes, "t-grid1.dat");
  EXPECT_TRUE(dictionary) << (dictionary ? "" : dictionary.failure().message);
  Loaded loaded;
  for (std::size_t k = 0; dictionary && k < entries; ++k) {
    const tarnavelo::ExpandedDictionary& tables = tarnavelo::LoadedTables::of(*dictionary);
    loaded.chars.emplace_back(tables.chars[k].view());
    loaded.sound.emplace_back(tables.sound[k].view());
  }
  return loaded;
}

TEST(DictionaryFile, IsWhatTheProgramsLoaderReadsAsTheSourceSays) {
  kit::DictionarySource source = parsed("ho3 好\nzero0\nhau3 好我\n");
  std::string bytes = kit::dictionary_bytes(source);
  EXPECT_EQ(bytes.size(), 1044u * 42 + 541u * 162 + 541u * 62 + 8);
  Loaded loaded = load(bytes, 4);
  EXPECT_EQ(loaded.chars, (std::vector<std::string>{"\xA6\x6E", "\xA6\x6E", "\xA7\xDA", "  "}));
  EXPECT_EQ(loaded.sound,
            (std::vector<std::string>{"ho3     ", "hau3    ", "hau3    ", std::string(8, '\0')}));
  EXPECT_TRUE(bytes.ends_with("     3\r\n")); // the trailer: the number of characters
}

TEST(DictionaryFile, ALoaderFailureIsCaughtWithTheLinesReadBeforeIt) {
  auto dictionary = tarnavelo::load_dictionary("ab\r\ncd\r\n", "t-grid1.dat");
  ASSERT_FALSE(dictionary);
  const tarnavelo::ReadFailure& failure = dictionary.failure();
  EXPECT_EQ(failure.problem, tarnavelo::ReadProblem::ends_early);
  EXPECT_EQ(failure.line, 3);
  EXPECT_EQ(failure.message, "fmt: end of file");
}

} // namespace
