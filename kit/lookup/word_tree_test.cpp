// The word tree against a plain prefix search: generated words, some listed more than once, and
// generated texts of their characters and others; every word a text starts with is found,
// shortest first, with each character's syllables once each in the source's order, views of the
// pool's. Every syllable here is a placeholder.
#include "lookup/word_tree.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What the tree gives for a word found: its length, each character's syllables, and whether it is
// a person's own.
struct Found {
  std::size_t length;
  std::vector<std::vector<std::string>> of_character;
  bool own;
  bool operator==(const Found&) const = default;
};

std::vector<Found> tree_finds(const kit::WordTree& tree, std::u32string_view text) {
  std::vector<Found> found;
  tree.words_starting(text, [&](std::size_t length, const kit::WordReadings& readings) {
    Found word{length, {}, readings.own};
    for (std::span<const std::string_view> syllables : readings.of_character)
      word.of_character.emplace_back(syllables.begin(), syllables.end());
    found.push_back(word);
  });
  return found;
}

// The words listed that the text starts with, shortest first: of each character, the syllables
// that its listings give it, each once, the first listing's first.
std::vector<Found> searched(const std::vector<kit::SourceWord>& words,
                            const std::set<std::u32string>& own, std::u32string_view text) {
  std::vector<Found> found;
  for (std::size_t length = 1; length <= text.size(); ++length) {
    const std::u32string_view start = text.substr(0, length);
    Found word{length, std::vector<std::vector<std::string>>(length),
               own.count(std::u32string(start)) > 0};
    bool listed = false;
    for (const kit::SourceWord& listing : words) {
      if (listing.characters != start)
        continue;
      listed = true;
      for (std::size_t i = 0; i < length; ++i) {
        std::vector<std::string>& syllables = word.of_character[i];
        if (std::find(syllables.begin(), syllables.end(), listing.syllables[i]) == syllables.end())
          syllables.push_back(listing.syllables[i]);
      }
    }
    if (listed)
      found.push_back(word);
  }
  return found;
}

// Words of 2 to `longest` characters of `alphabet`, a few listed again with other syllables.
std::vector<kit::SourceWord> generated_words(std::mt19937& random, std::u32string_view alphabet,
                                             std::size_t count, std::size_t longest) {
  std::uniform_int_distribution<std::size_t> character(0, alphabet.size() - 1);
  std::uniform_int_distribution<std::size_t> length(2, longest);
  std::uniform_int_distribution<int> syllable(0, 3);
  std::vector<kit::SourceWord> words;
  while (words.size() < count) {
    kit::SourceWord word;
    if (!words.empty() && random() % 5 == 0) {
      word.characters = words[random() % words.size()].characters;
    } else {
      for (std::size_t i = length(random); i > 0; --i)
        word.characters += alphabet[character(random)];
    }
    for (std::size_t i = 0; i < word.characters.size(); ++i)
      word.syllables.push_back("k" + std::string(1, static_cast<char>('a' + syllable(random))) +
                               std::to_string(i + 1));
    words.push_back(word);
  }
  return words;
}

TEST(WordTree, FindsWhatAPlainPrefixSearchFinds) {
  std::mt19937 random(35);
  struct Case {
    std::u32string_view alphabet;
    std::size_t words;
    std::size_t longest;
  };
  // Few characters, for words that share long beginnings; many, for a tree that grows its index
  // over and over.
  const Case cases[] = {{U"甲乙", 6, 4}, {U"甲乙丙丁", 60, 6}, {U"甲乙丙丁戊己庚辛壬癸", 3000, 8}};
  for (const Case& c : cases) {
    const std::vector<kit::SourceWord> words =
        generated_words(random, c.alphabet, c.words, c.longest);
    std::set<std::u32string> own;
    for (std::size_t w = 0; w < words.size(); w += 3)
      own.insert(words[w].characters);
    kit::SyllablePool pool;
    const kit::WordTree tree(words, pool, own);
    std::size_t longest = 0;
    for (const kit::SourceWord& word : words)
      longest = std::max(longest, word.characters.size());
    EXPECT_EQ(tree.longest(), longest);
    // Texts of the words' characters and one the words lack.
    std::u32string letters(c.alphabet);
    letters += U'子';
    std::uniform_int_distribution<std::size_t> character(0, letters.size() - 1);
    for (int t = 0; t < 200; ++t) {
      std::u32string text;
      for (std::size_t i = random() % 12; i > 0; --i)
        text += letters[character(random)];
      for (std::size_t at = 0; at <= text.size(); ++at) {
        const std::u32string_view rest = std::u32string_view(text).substr(at);
        ASSERT_EQ(tree_finds(tree, rest), searched(words, own, rest)) << c.words << " words";
      }
    }
    // And each word listed, whole.
    for (const kit::SourceWord& word : words)
      ASSERT_EQ(tree_finds(tree, word.characters), searched(words, own, word.characters));
  }
}

TEST(WordTree, HoldsThePoolsViewsOfItsSyllables) {
  // The lookup compares syllables by where they are kept: the tree's must be the pool's own.
  const std::vector<kit::SourceWord> words = {
      {U"甲乙", {"ka1", "kb2"}}, {U"甲乙丙", {"ka1", "kc3", "kd4"}}, {U"甲乙", {"ke5", "kb2"}}};
  kit::SyllablePool pool;
  const kit::WordTree tree(words, pool);
  std::size_t views = 0;
  tree.words_starting(U"甲乙丙", [&](std::size_t, const kit::WordReadings& readings) {
    for (std::span<const std::string_view> syllables : readings.of_character) {
      for (std::string_view syllable : syllables) {
        EXPECT_EQ(pool.keep(syllable).data(), syllable.data()) << syllable;
        ++views;
      }
    }
  });
  EXPECT_EQ(views, 6u); // ka1 ke5, kb2; ka1, kc3, kd4
}

TEST(WordTree, OfNoWordsFindsNone) {
  kit::SyllablePool pool;
  const kit::WordTree tree({}, pool);
  EXPECT_EQ(tree.longest(), 0u);
  EXPECT_TRUE(tree_finds(tree, U"甲乙").empty());
}

} // namespace
