// A published dictionary's rows turned into a source: each row's headword paired with its
// reading, the characters' and the words' readings counted over the rows, and each given its
// readings the commonest first (ties in the table's order); a row's parts of speech and examples
// kept as its reading's usage.
#pragma once

#include "source/dictionary_source.h"

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Why a row gives nothing, in the order the reasons are looked for.
enum class Skipped { empty, not_han, bad_syllable, unpaired, count };

inline constexpr std::array<std::string_view, static_cast<std::size_t>(Skipped::count)>
    kSkippedText = {
        "no headword or no reading",
        "the headword holds a character that is not Han (letters, digits, or punctuation that "
        "the reading does not match)",
        "a syllable that is not letters followed by tone digits, or is longer than 8 bytes",
        "the headword's characters and the reading's syllables do not pair one to one",
};

class Importer {
public:
  // Takes a row's headword and reading; why it gives nothing, or nothing. A headword and a
  // reading that split at the same punctuation (，、；) into parts that pair, as a proverb's do,
  // are taken part by part, the punctuation left out; its usage is the parts' together. Rows of
  // one reading of a headword share its usage.
  std::optional<Skipped> take(std::string_view headword, std::string_view reading,
                              const std::vector<std::string>& parts = {},
                              const std::vector<std::string>& examples = {});

  // The source of what was taken: each character's readings, then each word's, then the
  // usages. The importer's last call: the usages go into the source.
  DictionarySource source();
  std::size_t characters() const { return characters_.headwords.size(); }
  std::size_t words() const { return words_.headwords.size(); }
  std::size_t examples() const { return examples_; }

private:
  // How many rows give a headword a reading.
  struct ReadingCount {
    std::vector<std::string> syllables;
    int rows = 0;
  };
  // A character or a word with its readings, in the order the table first gives them.
  struct Headword {
    std::u32string characters;
    std::vector<ReadingCount> readings;
  };
  // Headwords in the table's order, and where each stands and where each of its readings does.
  struct Counts {
    std::vector<Headword> headwords;
    std::map<std::u32string, std::size_t> index;
    std::map<std::pair<std::u32string, std::vector<std::string>>, std::size_t> reading_index;

    void count(std::u32string characters, std::vector<std::string> syllables);
  };

  // A part of a row, whose characters and syllables join `taken`'s.
  std::optional<Skipped> take_part(std::string_view headword, std::string_view reading,
                                   SourceUsage& taken);
  void add_usage(SourceUsage taken);

  Counts characters_;
  Counts words_;
  std::vector<SourceUsage> usages_;
  // Where each reading's usage stands in usages_.
  std::map<std::pair<std::u32string, std::vector<std::string>>, std::size_t> usage_index_;
  std::size_t examples_ = 0;
};

} // namespace kit
