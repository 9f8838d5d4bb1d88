// The dictionary's readable source, in UTF-8: Hakka as it is written, any character and words.
// A syllable line gives a syllable and the characters that take it, in the dictionary's order
// (a character with several readings stands under each of them); an entry gives a character
// its readings, commonest first, or a word a syllable for each of its characters.
//
//   # a comment, to the end of the line
//   ngai2   涯
//   ho3     好
//   阿: a24                one character's readings
//   阿爸: a24 ba24          a word
//   trailer = 0        the value of the dictionary's last line, when it is not the
//                      number of characters
//   accent = sixian    the accent of the readings (hakka/tones.h)
//   source = 教育部《臺灣客家語常用詞辭典》   where the readings come from, as a page names it
//   licence = CC BY-ND 3.0 TW                 the terms they are given under
//   part 會 voi55 = 副                        the parts of speech of a headword's reading
//   example 會 voi55 = 佢會去無？             a sentence that shows it, one a line
//
// Blanks, tabs and ideographic spaces separate the syllable from its characters and may stand
// between the characters; an entry's colon may be ASCII or full-width. A cell that no character
// stands for is written as its two bytes in hexadecimal between angle brackets: <A140>, <2020>
// for a blank cell. The program's dictionary holds the characters code page 950 has, under
// their syllables; words and the other characters are the kit's alone.
//
// The text after the '=' of a source, licence or example line runs to the end of the line, a '#'
// in it included, since a sentence or a title may hold one. A part or example line names its
// headword and a syllable for each of its characters; a reading has one part line, its parts
// of speech separated by blanks, and any number of examples. The source and licence lines
// stand once in a source.
#pragma once

#include "hakka/tones.h"
#include "tarnavelo_readers.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// A syllable and its characters, in order: one line of the source.
struct SourceGroup {
  std::string syllable;
  std::vector<tarnavelo::Cell> cells;
};

// A character's reading, where the source gives it: under a syllable, or in an entry.
struct SourceReading {
  char32_t character;
  std::string syllable;
};

// Two or more characters, and a syllable for each.
struct SourceWord {
  std::u32string characters;
  std::vector<std::string> syllables;
};

// How a headword (a character or a word) is used in one of its readings, as a published
// dictionary says: its parts of speech (名 動 副 助 …) and sentences that show it so.
struct SourceUsage {
  std::u32string headword;
  std::vector<std::string> syllables; // one a character of the headword
  std::vector<std::string> parts;
  std::vector<std::string> examples;
};

struct DictionarySource {
  // What the program's dictionary holds: the syllables in order, each with its cells. An entry's
  // reading goes under the first line of its syllable, or one after all.
  std::vector<SourceGroup> groups;
  std::optional<std::int32_t> trailer; // when absent, the number of characters
  // Every reading of a character, in the source's order, whether code page 950 has it or not.
  std::vector<SourceReading> readings;
  std::vector<SourceWord> words;
  // Whether the source has syllable lines, whose order is the dictionary's: a source of entries
  // only leaves the order of its syllables to build.
  bool has_syllable_lines = false;
  std::optional<Accent> accent; // the accent of the readings, where the source names it
  // Each reading's usage, where the source gives one, in the source's order.
  std::vector<SourceUsage> usages;
  // Where the readings come from and the terms they are given under, as a page names them:
  // "source = 教育部《臺灣客家語常用詞辭典》", "licence = CC BY-ND 3.0 TW"; empty where unsaid.
  std::string origin;
  std::string licence;
  // The characters and words that a person's own sources, added on top (source_merge.h), give
  // readings: the lookup lays them over the others', as one dictionary over another.
  std::set<char32_t> own_characters;
  std::set<std::u32string> own_words;
};

// A source file as a page names it: by where its readings come from and their licence, as its
// source and licence lines give them, or by its name where it has none.
struct SourceOrigin {
  std::string file;
  std::string origin;
  std::string licence;
};

// The word that starts the trailer's line: "trailer = 0".
inline constexpr std::string_view kTrailerWord = "trailer";
// The word that starts the line naming the accent of the readings: "accent = sixian".
inline constexpr std::string_view kAccentWord = "accent";
// The words that start the lines of the origin and licence, whose text runs to the end of the
// line, and of a reading's usage.
inline constexpr std::string_view kOriginWord = "source";
inline constexpr std::string_view kLicenceWord = "licence";
inline constexpr std::string_view kPartWord = "part";
inline constexpr std::string_view kExampleWord = "example";

// The number of characters of all groups together.
int character_total(const DictionarySource& source);
// The trailer's value in the dictionary.
std::int32_t trailer_value(const DictionarySource& source);

// Whether the text is a syllable as a source holds one: ASCII letters, then its tone's digits
// (ngai11), at most the 8 bytes of the program's field. The source's reader, import and dump all
// go by it, so that what one writes the other reads back as it was.
bool is_syllable(std::string_view syllable);
// How far the text has a syllable's shape: its first `letters` bytes ASCII letters, then
// digits up to `end`.
struct SyllableShape {
  std::size_t letters;
  std::size_t end;
};
SyllableShape syllable_shape(std::string_view text);
// Whether a syllable field (blank-padded) is printable ASCII without blanks inside or before it:
// what the program reads as one syllable.
bool printable_syllable(std::string_view field);
// Whether it can be written in the source: a syllable, then its padding.
bool writable_syllable(std::string_view field);
// The syllable of a field, without its padding.
std::string_view trimmed_syllable(std::string_view field);

// The characters of the readings that code page 950 lacks, once each, in the source's order:
// what the program's dictionary cannot hold.
std::vector<char32_t> characters_beyond_code_page(const DictionarySource& source);

// How a cell is written in the source: its character, or its escape.
std::string cell_in_source(tarnavelo::Cell cell);

} // namespace kit
