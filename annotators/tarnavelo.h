// The conversion: the dictionary loaded into `chars` and `sound`, the text read into `grid`, and
// the page that follows each line of the text with the readings of its characters.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tarnavelo {

inline constexpr int kCharacterRows = 1044;
inline constexpr int kSyllableRows = 541;
inline constexpr int kFieldsPerRow = 20;
inline constexpr int kCharacterCount = kCharacterRows * kFieldsPerRow; // 20880
inline constexpr int kSyllableCount = kSyllableRows * kFieldsPerRow;   // 10820
inline constexpr int kMaxLines = 5000;
inline constexpr int kCellsPerLine = 50;
inline constexpr int kSyllableWidth = 8;

inline constexpr std::string_view kDictionaryFile = "t-grid1.dat";
inline constexpr std::string_view kTextFile = "t-input.txt";
inline constexpr std::string_view kPageFile = "t-output.htm";

// The page's marks, each a list record of its own.
inline constexpr std::string_view kPageHeader = "<HTML><BODY> Hakka <P>";
inline constexpr std::string_view kLineBreak = "<br>";
inline constexpr std::string_view kGroupOpen = " ( ";
inline constexpr std::string_view kGroupClose = " ) ";
inline constexpr std::string_view kNoReading = "+++";
inline constexpr std::string_view kLineEnd = "<P>";
inline constexpr std::string_view kPageFooter = "</BODY></HTML>";

inline constexpr int kDictionaryUnit = 1;
inline constexpr int kTextUnit = 2;
inline constexpr int kPageUnit = 3;

// Two bytes of text: one Big5 character position of a line.
struct Cell {
  char bytes[2];

  bool blank() const { return bytes[0] == ' ' && bytes[1] == ' '; }
  std::string_view view() const { return {bytes, 2}; }
  std::uint16_t key() const {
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

extern Cell chars[kCharacterCount];
extern Syllable sound[kCharacterCount];
extern Line grid[kMaxLines];

void extract(Cell (&listc)[kCharacterCount], Syllable (&listh)[kCharacterCount]);
// Reads the text into `grid`; the number of lines read. The text's unit stays open.
int read_text_grid(int nx1);
void write_page(int ny1, int nx1);
void run_conversion();

} // namespace tarnavelo
