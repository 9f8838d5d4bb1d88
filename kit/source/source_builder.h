// A dictionary source as its lines are read: each reading and word added in the source's order,
// each syllable's first group found again for an entry's reading, a reading listed twice under
// one syllable and a word listed twice found, a reading's usage gathered from its lines, and the
// program's limits kept. Each mistake is reported at the line and column it is given.
#pragma once

#include "messages/report.h"
#include "source/dictionary_source.h"
#include "source/source_parser.h"
#include "source/source_tokens.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kit {

class SourceBuilder {
public:
  SourceBuilder(std::string_view file, bool allow_duplicates, SourceLimits limits, Report& report)
      : file_(file), allow_duplicates_(allow_duplicates), limits_(limits), report_(report) {}
  // The table of words looks into the builder's own source.
  SourceBuilder(const SourceBuilder&) = delete;
  SourceBuilder& operator=(const SourceBuilder&) = delete;

  void error(int line, int column, const std::string& text) {
    report_.error({file_, line, column}, text);
  }

  // A syllable line's group, its cells and readings added already.
  void add_syllable_line(SourceGroup group, int line);
  // A reading of a syllable line: the character, or the cell, under the group's syllable; false
  // after a mistake.
  bool add_character(SourceGroup& group, const SourceCharacter& character, int line);
  bool add_cell(SourceGroup& group, tarnavelo::Cell cell, int line, int column);
  // An entry's readings of one character, each under its syllable's first group.
  void add_readings(const SourceCharacter& character, const std::vector<std::string>& syllables,
                    int line);
  void add_word(Token headword, std::vector<std::string> syllables, int line);
  void set_trailer(std::int32_t value, int line);
  void set_accent(Accent accent, int line);
  void set_origin(std::string origin, int line);
  void set_licence(std::string licence, int line);
  // A reading's parts of speech (one line a reading), and one of its examples.
  void set_parts(Token headword, std::vector<std::string> syllables, std::vector<std::string> parts,
                 int line);
  void add_example(Token headword, std::vector<std::string> syllables, std::string example);

  // The builder's last call: the source goes, and the table of its words, which looks into it.
  DictionarySource take() {
    seen_words_.clear();
    word_lines_.clear();
    usage_index_.clear();
    return std::move(source_);
  }

private:
  // What tells a reading from another under one syllable: a cell by its code, so that a
  // character's second code is another cell; a character the code page lacks by itself.
  static std::uint32_t reading_key(tarnavelo::Cell cell) { return 0x80000000u | cell.code(); }

  // Whether the reading is new under its syllable, as far as the source has come.
  bool first_under_syllable(const std::string& syllable, std::uint32_t key,
                            const std::string& shown, int line, int column);
  void add_group(SourceGroup group, int line);
  // The first group of the syllable, or a new one after all.
  SourceGroup& group_of(const std::string& syllable, int line);
  void count_characters(int cells, int line);
  // The usage of the headword's reading, a new one where the source has not given it yet.
  SourceUsage& usage_of(Token headword, std::vector<std::string> syllables);

  std::string_view file_;
  bool allow_duplicates_;
  SourceLimits limits_;
  Report& report_;
  DictionarySource source_;
  int characters_ = 0;
  bool reported_characters_ = false;
  int trailer_line_ = 0;
  int accent_line_ = 0;
  int origin_line_ = 0;
  int licence_line_ = 0;
  // Each reading's usage by its headword and syllables, and the line of its parts.
  struct UsagePlace {
    std::size_t index;
    int parts_line = 0;
  };
  std::map<std::pair<std::u32string, std::vector<std::string>>, UsagePlace> usage_index_;
  // The line where each reading first stands under each syllable.
  std::map<std::pair<std::string, std::uint32_t>, int> seen_;
  // Each word of source_.words as it first stands with its syllables, by its place there, and
  // its line.
  struct WordHash {
    const std::vector<SourceWord>* words;
    std::size_t operator()(std::uint32_t word) const;
  };
  struct SameWord {
    const std::vector<SourceWord>* words;
    bool operator()(std::uint32_t a, std::uint32_t b) const;
  };
  std::unordered_set<std::uint32_t, WordHash, SameWord> seen_words_{0, WordHash{&source_.words},
                                                                    SameWord{&source_.words}};
  std::vector<int> word_lines_;
  // The group of each syllable's first line.
  std::map<std::string, std::size_t, std::less<>> first_group_;
};

} // namespace kit
