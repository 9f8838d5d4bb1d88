// The conversion: the dictionary loaded into `chars` and `sound`, the text read into `grid`, and
// the page that follows each line of the text with the readings of its characters.
#pragma once

#include <cstdint>
#include <cstring>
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

  bool blank() const { return key() == 0x2020; }
  std::string_view view() const { return {bytes, 2}; }
  // The two bytes as one number, the same for equal cells only.
  std::uint16_t key() const {
    std::uint16_t both;
    std::memcpy(&both, bytes, 2);
    return both;
  }
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Eight bytes of syllable text, blank-padded on the right.
struct Syllable {
  char bytes[kSyllableWidth];

  std::string_view view() const { return {bytes, kSyllableWidth}; }
};

using Line = Cell[kCellsPerLine];

// The dictionary's character list, in the order of its character rows.
extern Cell chars[kCharacterCount];
// The reading of each entry of `chars`, as the dictionary's counts assign them.
extern Syllable sound[kCharacterCount];
// The text, one row a line; rows past the lines read are never looked at.
extern Line grid[kMaxLines];

// Loads the dictionary into the caller's lists: the program's, or one the kit names.
void extract(Cell (&listc)[kCharacterCount], Syllable (&listh)[kCharacterCount],
             std::string_view file = kDictionaryFile);
// Reads the text into `grid`, `nx1` cells a line: the program's, or one the kit names. The
// number of lines read.
int read_text_grid(int nx1, std::string_view file = kTextFile);
// Writes the page of the first `ny1` lines of `grid`.
void write_page(int ny1, int nx1);

// What runs between reading the text and writing the page: the program's console report.
using TextReport = void (*)(int ny1);
using PageWriter = void (*)(int ny1, int nx1);
// The conversion, without the banner and the closing report: the dictionary into `chars` and
// `sound`, their index, the text into `grid`, `report` (when given), and the page. The number
// of lines read.
int convert(TextReport report = nullptr, PageWriter page = write_page);
// The program: the banner, the conversion with its console report, and the normal end.
void run_conversion();

} // namespace tarnavelo
