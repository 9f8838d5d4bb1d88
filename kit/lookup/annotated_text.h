// A text as a reader's page shows it: each character with the readings that a lookup gives it,
// whole or a line at a time.
// Two lookups make one: the program's, over its text and its dictionary (program_lookup.h), and
// the source's, over a UTF-8 text, with words (source_lookup.h). The page and the list of
// missing readings are written from it alone.
#pragma once

#include "hakka/tones.h"
#include "lookup/readings.h"
#include "lookup/syllable_pool.h"
#include "messages/report.h"
#include "source/dictionary_source.h"
#include "text/utf8.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// What settled the reading a character shows first: a reader checks those that were chosen from
// several by their order or their surroundings.
enum class Chosen : unsigned char {
  only,    // the character's one reading, or none
  word,    // the word it stands in
  own,     // a person's source, on top of the others
  text,    // a reading written in the text for that place
  first,   // the first of several, by the dictionary's order
  weighed, // one of several, weighed by its surroundings
};

struct AnnotatedCharacter {
  char32_t character; // as the page shows it; 0 for a cell that is no character, shown as U+FFFD
  // The marks that follow it in the text, in UTF-8, shown with it; most characters have none.
  std::string marks;
  // As a listing names it, where that is not the character itself: the cell's code, <FA40>,
  // kept as the readings are; empty for a character, which names itself (listed_name).
  std::string_view named;
  // The first above the character, the others in its title and its paragraph's key; for a
  // character of a word, the word's syllable for it first.
  Readings readings;
  int word_length = 0; // at the first character of a word, its characters; else 0
  // The columns of a notation (ruby_notation.h) that the text holds just before it and the page
  // does not show: what a place's column in the file counts beside the characters shown.
  int hidden_before = 0;
  bool looked_up = true; // false for a blank, which no lookup is made for
  // The first reading a second source gives it, shown below it; empty where there is none.
  std::string_view below = {};
  // Where the page shows only the tone a syllable is read in (marks, with sandhi), its first
  // reading as the Ministry writes a changed tone, citation then spoken (tien24-11), which its
  // title and its paragraph's key give; else empty.
  std::string_view citation = {};
  // The same of the reading below, which that reading's title gives.
  std::string_view below_citation = {};
  Chosen chosen = Chosen::only;
};

// Whether the reading a character shows was chosen from several by their order or its
// surroundings, not settled by a word, a single reading, a person's source or the text: one that
// a reader checks first.
inline bool is_doubtful(const AnnotatedCharacter& character) {
  return character.chosen == Chosen::first || character.chosen == Chosen::weighed;
}

// The columns a character of a UTF-8 text takes, as the kit's messages count them: itself, and
// each mark after it (their bytes that start a character: the lookup made them UTF-8).
inline int columns_taken(const AnnotatedCharacter& character) {
  int columns = 1;
  for (char byte : character.marks)
    columns += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return columns;
}

// A line's characters, or a piece of them: a long line comes in pieces, each of whole words, all
// but the last continued (and none of those empty).
struct AnnotatedLine : std::vector<AnnotatedCharacter> {
  bool continues = false; // the line goes on in the next piece
};

// The characters of the piece of a line that starts with `first`: a word's, or itself alone.
inline std::size_t piece_length(const AnnotatedCharacter& first) {
  return first.word_length > 0 ? static_cast<std::size_t>(first.word_length) : 1;
}

// How a listing names the character.
inline std::string listed_name(const AnnotatedCharacter& character) {
  return character.named.empty() ? utf8::encode(character.character) : std::string(character.named);
}

struct AnnotatedText {
  std::vector<AnnotatedLine> lines;
  std::optional<Accent> accent; // of the readings, where the source names it
  SyllablePool syllables;       // what the readings are views of
};

// A text's lines as a lookup gives them, one at a time and a long one a piece at a time, so that
// a text of any length is written in the memory of a piece.
class AnnotatedLines {
public:
  virtual ~AnnotatedLines() = default;
  // The next line or piece of a line, what reading and looking it up says said to `report`;
  // false at the end of the text, and after an error that says why (then failed()).
  virtual bool next(AnnotatedLine& line, Report& report) = 0;
  virtual bool failed() const = 0;
  std::optional<Accent> accent; // of the readings, where the source names it
  // Where the readings come from: the dictionary, then each source added on top of it.
  std::vector<SourceOrigin> origins;
};

} // namespace kit
