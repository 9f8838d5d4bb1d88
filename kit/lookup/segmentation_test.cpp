// The split of a line against every split tried on small generated cases: the fewest pieces of a
// person's own words and single characters, then the fewest of all, the shorter first piece on a
// tie, no word across a stretch written; and the points no word crosses, where a line is split as
// its two sides are. Every syllable here is a placeholder.
#include "lookup/segmentation.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

// A piece as the tests compare it: where it starts, its length, and what it is.
enum class Kind { single, word, written };
using Cut = std::tuple<std::size_t, std::size_t, Kind>;

std::vector<Cut> cuts_of(const std::vector<kit::Piece>& pieces, std::size_t offset = 0) {
  std::vector<Cut> cuts;
  for (const kit::Piece& piece : pieces)
    cuts.emplace_back(piece.start + offset, piece.length,
                      piece.written ? Kind::written
                      : piece.word  ? Kind::word
                                    : Kind::single);
  return cuts;
}

struct Model {
  const std::set<std::u32string>& words;
  const std::set<std::u32string>& own;
  std::u32string_view line;
  const std::vector<kit::WrittenStretch>& written;

  // The stretch written that `at` is in, if any, and whether the characters [start, end) meet
  // one.
  const kit::WrittenStretch* stretch_at(std::size_t at) const {
    for (const kit::WrittenStretch& stretch : written) {
      if (stretch.start <= at && at < stretch.start + stretch.length)
        return &stretch;
    }
    return nullptr;
  }
  bool meets_a_stretch(std::size_t start, std::size_t end) const {
    for (std::size_t at = start; at < end; ++at) {
      if (stretch_at(at))
        return true;
    }
    return false;
  }

  // Every split of line[at..), by trying every piece that may start there.
  void every_split(std::size_t at, std::vector<Cut>& cuts, std::vector<std::vector<Cut>>& out) {
    if (at == line.size()) {
      out.push_back(cuts);
      return;
    }
    if (const kit::WrittenStretch* stretch = stretch_at(at)) {
      cuts.emplace_back(at, stretch->length, Kind::written);
      every_split(at + stretch->length, cuts, out);
      cuts.pop_back();
      return;
    }
    cuts.emplace_back(at, 1, Kind::single);
    every_split(at + 1, cuts, out);
    cuts.pop_back();
    for (std::size_t length = 2; at + length <= line.size(); ++length) {
      if (words.count(std::u32string(line.substr(at, length))) &&
          !meets_a_stretch(at, at + length)) {
        cuts.emplace_back(at, length, Kind::word);
        every_split(at + length, cuts, out);
        cuts.pop_back();
      }
    }
  }

  // Of every split, the fewest pieces of her words, single characters and stretches (each
  // character of another word a piece), then the fewest pieces; then the shorter first piece,
  // and so on.
  std::vector<Cut> best() {
    std::vector<Cut> cuts;
    std::vector<std::vector<Cut>> splits;
    every_split(0, cuts, splits);
    auto cost = [&](const std::vector<Cut>& split) {
      std::size_t hers = 0;
      for (const auto& [start, length, kind] : split)
        hers += kind == Kind::word && !own.count(std::u32string(line.substr(start, length)))
                    ? length
                    : 1;
      std::vector<std::size_t> lengths;
      for (const Cut& cut : split)
        lengths.push_back(std::get<1>(cut));
      return std::tuple(hers, split.size(), lengths);
    };
    std::vector<Cut> fewest = splits.front();
    for (const std::vector<Cut>& split : splits) {
      if (cost(split) < cost(fewest))
        fewest = split;
    }
    return fewest;
  }
};

// Lines of a few characters, and words among them.
struct Generated {
  std::vector<kit::SourceWord> listed;
  std::set<std::u32string> words, own;
};

Generated generated(std::mt19937& random, std::u32string_view alphabet) {
  Generated made;
  const std::size_t count = 1 + random() % 8;
  while (made.listed.size() < count) {
    kit::SourceWord word;
    for (std::size_t i = 2 + random() % 3; i > 0; --i) {
      word.characters += alphabet[random() % alphabet.size()];
      word.syllables.push_back("ka" + std::to_string(i));
    }
    made.words.insert(word.characters);
    if (random() % 4 == 0)
      made.own.insert(word.characters);
    made.listed.push_back(word);
  }
  return made;
}

std::u32string generated_line(std::mt19937& random, std::u32string_view alphabet,
                              std::size_t longest) {
  std::u32string line;
  for (std::size_t i = random() % (longest + 1); i > 0; --i)
    line += alphabet[random() % alphabet.size()];
  return line;
}

TEST(FewestPieces, IsTheBestOfEverySplit) {
  std::mt19937 random(35);
  const std::u32string_view alphabet = U"甲乙丙";
  kit::FewestPieces split; // its room reused from line to line
  for (int round = 0; round < 400; ++round) {
    const Generated made = generated(random, alphabet);
    kit::SyllablePool pool;
    const kit::WordTree tree(made.listed, pool, made.own);
    for (int l = 0; l < 10; ++l) {
      const std::u32string line = generated_line(random, alphabet, 9);
      // Now and then a stretch or two written.
      std::vector<kit::WrittenStretch> written;
      for (std::size_t at = 0; at < line.size(); ++at) {
        if (random() % 6 == 0) {
          const std::size_t length = 1 + random() % std::min<std::size_t>(3, line.size() - at);
          written.push_back({at, length});
          at += length;
        }
      }
      Model model{made.words, made.own, line, written};
      ASSERT_EQ(cuts_of(split.of(line, tree, written)), model.best())
          << round << ": " << line.size() << " characters, " << written.size() << " written";
    }
  }
}

TEST(FewestPieces, TakesHerWordWholeAndTheWordFurtherRightOnATie) {
  // Words 甲乙 乙丙 and 乙丙丁: 甲乙丙 is 甲 乙丙, not 甲乙 丙; her 甲乙 stands whole over 乙丙丁.
  const std::vector<kit::SourceWord> listed = {
      {U"甲乙", {"ka1", "kb2"}}, {U"乙丙", {"kc3", "kd4"}}, {U"乙丙丁", {"kc3", "kd4", "ke5"}}};
  struct Case {
    std::set<std::u32string> own;
    std::u32string_view line;
    std::vector<Cut> cuts;
  };
  const Case cases[] = {
      {{}, U"甲乙丙", {{0, 1, Kind::single}, {1, 2, Kind::word}}},
      {{}, U"甲乙丙丁", {{0, 1, Kind::single}, {1, 3, Kind::word}}},
      {{U"甲乙"}, U"甲乙丙丁", {{0, 2, Kind::word}, {2, 1, Kind::single}, {3, 1, Kind::single}}},
      {{}, U"", {}},
  };
  for (const Case& c : cases) {
    kit::SyllablePool pool;
    const kit::WordTree tree(listed, pool, c.own);
    kit::FewestPieces split;
    EXPECT_EQ(cuts_of(split.of(c.line, tree)), c.cuts) << c.line.size();
  }
}

TEST(UncrossedPoints, FindsTheLastPointNoWordCrossesWhereTheLineSplitsAsItsSides) {
  std::mt19937 random(35);
  const std::u32string_view alphabet = U"甲乙丙丁";
  kit::FewestPieces split;
  for (int round = 0; round < 300; ++round) {
    const Generated made = generated(random, alphabet);
    kit::SyllablePool pool;
    const kit::WordTree tree(made.listed, pool, made.own);
    const std::size_t ahead = std::max<std::size_t>(tree.longest(), 2);
    for (int l = 0; l < 10; ++l) {
      const std::u32string line = generated_line(random, alphabet, 16);
      // The last point whose words are all known that no word starting before it reaches past.
      std::size_t expected = 0;
      for (std::size_t point = 1; point + ahead <= line.size() + 1; ++point) {
        bool crossed = false;
        for (std::size_t start = 0; start < point; ++start) {
          for (const std::u32string& word : made.words)
            crossed =
                crossed || (start + word.size() > point && line.substr(start).starts_with(word));
        }
        if (!crossed)
          expected = point;
      }
      kit::UncrossedPoints points;
      const std::size_t point = points.look_on(line, tree);
      ASSERT_EQ(point, expected) << round;
      std::vector<Cut> sides = cuts_of(split.of(std::u32string_view(line).substr(0, point), tree));
      const std::vector<Cut> after =
          cuts_of(split.of(std::u32string_view(line).substr(point), tree), point);
      sides.insert(sides.end(), after.begin(), after.end());
      ASSERT_EQ(cuts_of(split.of(line, tree)), sides) << round;
    }
  }
}

} // namespace
