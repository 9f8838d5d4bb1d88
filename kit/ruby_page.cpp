// The page's markup. A character with readings is a <ruby> whose <rt> holds the first reading
// and, smaller, the others; <rp> parentheses keep them readable where ruby is not shown. A Han
// character without a reading is marked with a dotted underline; other characters and blanks
// stand as they are.
#include "ruby_page.h"

#include "characters.h"
#include "utf8.h"

namespace kit {

namespace {

using tarnavelo::Cell;
using tarnavelo::kCellsPerLine;
using tarnavelo::Line;
using tarnavelo::Syllable;

constexpr char32_t kUnknownCharacter = 0xFFFD;
constexpr char32_t kBlankCell = 0x3000; // a blank cell keeps a character's width

constexpr std::string_view kHead =
    "<!DOCTYPE html>\n"
    "<html lang=\"zh-Hant\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";

constexpr std::string_view kStyle =
    "<style>\n"
    "body { margin: 1.5rem auto; max-width: 42rem; padding: 0 1rem; color: #222; background: #fff;"
    " font-family: \"Noto Serif CJK TC\", \"Noto Sans CJK TC\", serif; font-size: 1.5rem;"
    " line-height: 2.4; }\n"
    "h1 { font-family: system-ui, sans-serif; font-size: 1rem; font-weight: normal; color: #555;"
    " line-height: 1.4; }\n"
    "p { margin: 0 0 .5rem; }\n"
    "ruby { ruby-position: over; margin: 0 .12em; }\n"
    "rt { font-family: system-ui, sans-serif; font-size: .5em; color: #333; }\n"
    "rt .more { font-size: .8em; color: #888; }\n"
    ".unread { text-decoration: underline dotted #b33; text-underline-offset: .3em; }\n"
    "footer { font-family: system-ui, sans-serif; font-size: .8rem; color: #666;"
    " line-height: 1.5; border-top: 1px solid #ddd; margin-top: 2rem; padding-top: .5rem; }\n"
    "@media print { body { max-width: none; font-size: 14pt; color: #000; }"
    " rt { color: #000; } rt .more { color: #555; } }\n"
    "</style>\n";

void append_escaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

// A file name, which may hold bytes that are not UTF-8: each broken character is shown as one
// unknown character, so that the page stays UTF-8.
void append_name(std::string& out, std::string_view name) {
  for (std::size_t at = 0; at < name.size();) {
    utf8::Decoded decoded = utf8::decode(name, at);
    if (decoded.valid)
      append_escaped(out, name.substr(at, decoded.length));
    else
      utf8::append(out, kUnknownCharacter);
    at += decoded.length;
  }
}

// A syllable field without its padding; bytes a syllable does not hold are shown as unknown, and
// the zero bytes of a reading past the dictionary's counts as nothing.
void append_syllable(std::string& out, const Syllable& syllable) {
  std::string_view field = syllable.view();
  field = field.substr(0, field.find_last_not_of(' ') + 1);
  for (char byte : field) {
    if (byte == '\0')
      continue;
    if (byte < 0x20 || byte > 0x7E)
      utf8::append(out, kUnknownCharacter);
    else
      append_escaped(out, {&byte, 1});
  }
}

void append_cell(std::string& out, const RubyReadings& readings, Cell cell) {
  std::span<const std::uint16_t> matches = readings.index.positions_of(cell);
  const Syllable* sound = readings.dictionary.sound;
  char32_t character = character_of(cell);
  std::string shown = utf8::encode(character == 0 ? kUnknownCharacter : character);
  if (!matches.empty()) {
    out += "<ruby>" + shown + "<rp>(</rp><rt>";
    append_syllable(out, sound[matches[0]]);
    for (std::size_t i = 1; i < matches.size(); ++i) {
      out += "<span class=\"more\"> ";
      append_syllable(out, sound[matches[i]]);
      out += "</span>";
    }
    out += "</rt><rp>)</rp></ruby>";
  } else if (is_han(character)) {
    out += "<span class=\"unread\" title=\"no reading in the dictionary\">" + shown + "</span>";
  } else {
    append_escaped(out, shown);
  }
}

void append_line(std::string& out, const RubyReadings& readings, const Line& line) {
  int length = kCellsPerLine;
  while (length > 0 && line[length - 1].blank())
    --length;
  // An empty line keeps its height with a line break: an empty paragraph would collapse.
  out += length == 0 ? "<p><br>" : "<p>";
  for (int i = 0; i < length; ++i) {
    if (line[i].blank())
      utf8::append(out, kBlankCell);
    else
      append_cell(out, readings, line[i]);
  }
  out += "</p>\n";
}

} // namespace

std::string ruby_page(const RubyReadings& readings, const RubySources& sources) {
  std::string out(kHead);
  out += "<title>";
  append_name(out, sources.text);
  out += " \xE2\x80\x94 Hakka readings</title>\n";
  out += kStyle;
  out += "</head>\n<body>\n<h1>";
  append_name(out, sources.text);
  out += ", with the Hakka readings of ";
  append_name(out, sources.dictionary);
  out += "</h1>\n<main>\n";
  for (int y = 0; y < readings.text.lines; ++y)
    append_line(out, readings, readings.text.grid[y]);
  out += "</main>\n<footer>Each reading stands above its character; where a character has "
         "several, the first is the dictionary's first and the others follow it, smaller. A "
         "dotted line marks a character the dictionary has no reading for.</footer>\n"
         "</body>\n</html>\n";
  return out;
}

} // namespace kit
