// Readings written in a text, in the ruby notation of Japanese e-texts (Aozora Bunko): 甲《ka1》
// gives the one character before 《 that reading, ｜甲乙《ka1 kb2》 the characters after ｜ their
// syllables, one each. The text is shown without the notation. Only syllables between 《 and 》
// make a reading (a blank-separated list, each ASCII letters then tone digits, as a source holds
// them): Chinese texts mark a book's title 《書名》, and any other text between them is text.
// A notation of syllables that does not fit, or written for a character that takes no reading, is
// text too, and a mistake said at its column.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

inline constexpr char32_t kRunMark = 0xFF5C;       // ｜, before the characters a reading is for
inline constexpr char32_t kReadingOpens = 0x300A;  // 《
inline constexpr char32_t kReadingCloses = 0x300B; // 》

// What a notation may hold, so that the bytes held back for a line's next piece stay few: a
// notation that passes them is text (a ｜ then no reading: a mistake).
inline constexpr int kMostRunColumns = 64;            // between ｜ and 《, marks counted
inline constexpr std::size_t kMostReadingBytes = 512; // between 《 and 》
inline constexpr int kMostMarksBeforeReading = 8;     // after the one character before 《

// A notation of syllables that does not fit, left as it is written.
struct NotationMistake {
  enum class Kind {
    unclosed,     // 《 and syllables to the line's end, no 》
    count,        // not a syllable for each character of its run
    no_character, // 《 after no character (a line's start, a blank, a control, broken bytes,
                  // another reading)
    no_reading,   // ｜ whose characters no reading follows
    takes_none,   // for a character no source gives a reading (takes_reading)
  };
  Kind kind;
  std::string reading = {}; // between 《 and 》, where there is one
  int syllables = 0;
  int characters = 0;
  char32_t character = 0; // the first that takes none, of a mistake of that kind
};

// Whether a reading may be written for a character: a Han character, or one beyond ASCII that a
// source may hold; not ASCII, a blank, punctuation, a symbol or an emoji, which a source gives
// none.
bool takes_reading(char32_t c);

// What a message says of it.
std::string described(const NotationMistake& mistake);

// A stretch of a line as it is shown, and the notation's characters after it, not shown.
struct NotationPart {
  std::string_view shown; // of the line's bytes, as written
  // The reading written for the characters of `shown`, a syllable each (views of the line's
  // bytes); none for text without one.
  std::vector<std::string_view> syllables;
  bool run = false; // the characters after a ｜, which make a word of their own
  int hidden = 0;   // characters of the notation after `shown`: a ｜, or 《 its syllables 》
  // A notation that starts `shown`, at its first character, and does not fit.
  std::optional<NotationMistake> mistake;
};

struct NotatedBytes {
  std::vector<NotationPart> parts; // the bytes read, in order
  // How far the parts reach: a notation the bytes after it may start is settled by what follows
  // them, and they come again before the line's next bytes.
  std::size_t read = 0;
};

// A line's bytes, or a piece of them, given in turn, cut anywhere, the last with `ends`; each
// piece starts with what the last left unread, and `line_starts` at the line's start. Each step
// of UTF-8 decoding (utf8::decode, a broken character too) is a character, one column, but a
// combining mark after a character, which is part of it.
NotatedBytes read_notation(std::string_view bytes, bool ends, bool line_starts);

} // namespace kit
