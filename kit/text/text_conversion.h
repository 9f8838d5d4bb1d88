// A text as a person writes it, in UTF-8 (or code page 950), turned into the text the program
// reads: code page 950, one character a two-byte cell, at most 50 cells a line and 5000 lines,
// CR LF line ends.
#pragma once

#include "messages/report.h"
#include "text/byte_input.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

enum class TextEncoding { utf8, cp950 };

// The names an option gives the encodings, and the encoding of a name among them.
inline constexpr std::string_view kEncodingNames[] = {"utf-8", "cp950"};
inline TextEncoding encoding_named(std::string_view name) {
  return name == "cp950" ? TextEncoding::cp950 : TextEncoding::utf8;
}

// What stands for a character that code page 950 lacks, when replacing is asked for.
inline constexpr char32_t kReplacementCharacter = 0x25A1; // □

// A place of the input: its line, and its column in characters.
struct TextPlace {
  int line;
  int column;
};

// A character (or bytes) of the input that the program's text cannot hold.
struct Unwritable {
  TextPlace place;
  std::string what;
};

struct PreparedText {
  std::string bytes;      // the program's text
  int lines = 0;          // lines of it
  int wrapped_lines = 0;  // input lines cut into several
  long long replaced = 0; // characters written as the replacement
  // The first of the unwritable, as many as a report shows, and how many there were in all.
  std::vector<Unwritable> unwritable;
  long long unwritable_count = 0;
  // The same of the readings written in a UTF-8 text (ruby_notation.h) that do not fit, which
  // are kept as written; those that fit are dropped.
  std::vector<Unwritable> unfit_notations;
  long long unfit_notation_count = 0;
  long long readings_dropped = 0;          // of those that fit
  std::optional<TextPlace> past_last_line; // where the text passes the lines the program reads
};

// What a printable ASCII character becomes in the program's text when code page 950 lacks its
// full-width form: a quote opens or closes by what stands before it.
struct AsciiStandIn {
  char ascii;
  char32_t opening; // at the start of a line, after a blank or an opening bracket
  char32_t closing; // anywhere else
};
inline constexpr AsciiStandIn kAsciiStandIns[] = {
    {'"', 0x201C, 0x201D},  // “ ”
    {'\'', 0x2018, 0x2019}, // ‘ ’
    {'[', 0x3014, 0x3014},  // 〔
    {']', 0x3015, 0x3015},  // 〕
    {'^', 0xFE3F, 0xFE3F},  // ︿
    {'`', 0x2035, 0x2035},  // ‵
};

// A half-width blank or tab becomes a blank cell, which the program never looks up; the other
// printable ASCII characters their full-width forms, or their stand-ins above. A byte-order mark
// is dropped, and so are the readings written in a UTF-8 text, which the program has no room for.
// Without `replace`, the unwritable are listed and the bytes are not to be used.
PreparedText prepare_text(std::string_view input, TextEncoding from, bool replace);

// The text of the file at `path`, read from `input`, prepared, with its mistakes said as
// report_conversion_mistakes says them; nothing when the file cannot be read. A file saved as
// UTF-16 is one mistake, said once.
std::optional<PreparedText> prepare_text_file(std::unique_ptr<ByteInput> input,
                                              const std::string& path, TextEncoding from,
                                              bool replace, Report& report);

// Says each character that could not be written, at its place in the input (a note where it was
// replaced, else an error), each reading written that does not fit (a warning), in the input's
// order, and a text past the program's last line (an error).
void report_conversion_mistakes(const PreparedText& text, std::string_view input, bool replace,
                                Report& report);

} // namespace kit
