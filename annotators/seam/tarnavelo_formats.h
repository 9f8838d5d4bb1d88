// The program's formats: the dictionary's and the text's dimensions, a cell and a syllable field,
// the files' line rules, the three file names and the page's marks.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarnavelo {

inline constexpr int kCharacterRows = 1044;
inline constexpr int kSyllableRows = 541;
inline constexpr int kFieldsPerRow = 20;
inline constexpr int kCharacterCount = kCharacterRows * kFieldsPerRow; // 20880
inline constexpr int kSyllableCount = kSyllableRows * kFieldsPerRow;   // 10820
inline constexpr int kSyllableWidth = 8;
inline constexpr int kCountColumns = 3;
inline constexpr int kTrailerColumns = 6;
// The dictionary's lines: the characters, the syllables, the counts and the trailer.
inline constexpr int kDictionaryLines = kCharacterRows + 2 * kSyllableRows + 1;
inline constexpr int kMaxLines = 5000;
inline constexpr int kCellsPerLine = 50;

// The files' line rules as the program's reader keeps them: a line ends with a line feed, a
// carriage return before it dropped, and a byte 1A ends the data. The files written for it end
// their lines with CR LF, on every platform.
inline constexpr char kEndOfData = '\x1A';
inline constexpr std::string_view kFileLineEnd = "\r\n";

inline constexpr std::string_view kDictionaryFile = "t-grid1.dat";
inline constexpr std::string_view kTextFile = "t-input.txt";
inline constexpr std::string_view kPageFile = "t-output.htm";

// The page's marks, each a list record of its own.
inline constexpr std::string_view kPageHeader = "<HTML><BODY> Hakka <P>";
inline constexpr std::string_view kLineBreak = "<br>";
inline constexpr std::string_view kGroupOpen = " ( ";
inline constexpr std::string_view kGroupClose = " ) ";
inline constexpr std::string_view kNoReading = "+++";
inline constexpr std::string_view kPageLineEnd = "<P>";
inline constexpr std::string_view kPageFooter = "</BODY></HTML>";

inline constexpr int kDictionaryUnit = 1;
inline constexpr int kTextUnit = 2;
inline constexpr int kPageUnit = 3;

// Two bytes of text: one Big5 character position of a line.
struct Cell {
  char bytes[2];

  bool blank() const { return bytes[0] == ' ' && bytes[1] == ' '; }
  std::string_view view() const { return {bytes, 2}; }
  // The cell's code, lead byte high: 0xA440 for the bytes A4 40.
  std::uint16_t code() const {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 |
                                      static_cast<unsigned char>(bytes[1]));
  }
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Eight bytes of syllable text, blank-padded on the right.
struct Syllable {
  char bytes[kSyllableWidth];

  std::string_view view() const { return {bytes, kSyllableWidth}; }
};

using Line = Cell[kCellsPerLine];

} // namespace tarnavelo
