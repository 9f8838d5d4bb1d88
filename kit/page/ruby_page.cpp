// The page's markup. A character with readings is a <ruby> whose <rt> holds the first reading
// and, smaller, the others; a word is one <ruby> of its characters, each with its <rt>; <rp>
// parentheses keep them readable where ruby is not shown. A Han character without a reading is
// marked with a dotted underline; other characters and blanks stand as they are.
#include "page/ruby_page.h"

#include "text/characters.h"
#include "text/utf8.h"

namespace kit {

namespace {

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

// Where a file name stands: in the title, which holds text only, or in the page's heading.
enum class NameIn { title, heading };

// A file name, isolated from the text around it, so that a name in a right-to-left script or
// with a reordering control cannot turn the words after it around. A broken character (bytes that
// are not UTF-8), a control character and a reordering control are each shown as one unknown
// character, so that the page stays UTF-8 and holds what a page may.
void append_name(std::string& out, std::string_view name, NameIn where) {
  out += where == NameIn::title ? "\u2068" : "<bdi>"; // first strong isolate
  for (std::size_t at = 0; at < name.size();) {
    utf8::Decoded decoded = utf8::decode(name, at);
    if (decoded.valid && !is_control(decoded.code_point) &&
        !is_bidirectional_control(decoded.code_point))
      append_escaped(out, name.substr(at, decoded.length));
    else
      utf8::append(out, kUnknownCharacter);
    at += decoded.length;
  }
  out += where == NameIn::title ? "\u2069" : "</bdi>"; // pop directional isolate
}

void append_reading_of(std::string& out, const AnnotatedCharacter& character) {
  out += "<rp>(</rp><rt>";
  append_escaped(out, character.readings[0]);
  for (std::size_t i = 1; i < character.readings.size(); ++i) {
    out += "<span class=\"more\"> ";
    append_escaped(out, character.readings[i]);
    out += "</span>";
  }
  out += "</rt><rp>)</rp>";
}

// A word's characters share one <ruby>, each with its own syllable.
std::size_t append_word(std::string& out, const AnnotatedLine& line, std::size_t first) {
  std::size_t end = first + static_cast<std::size_t>(line[first].word_length);
  out += "<ruby>";
  for (std::size_t i = first; i < end; ++i) {
    append_escaped(out, line[i].shown);
    append_reading_of(out, line[i]);
  }
  out += "</ruby>";
  return end;
}

void append_character(std::string& out, const AnnotatedCharacter& character) {
  if (!character.readings.empty()) {
    out += "<ruby>";
    append_escaped(out, character.shown);
    append_reading_of(out, character);
    out += "</ruby>";
  } else if (character.looked_up && is_han(character.character)) {
    out += "<span class=\"unread\" title=\"no reading in the dictionary\">" + character.shown +
           "</span>";
  } else {
    append_escaped(out, character.shown);
  }
}

void append_line(std::string& out, const AnnotatedLine& line) {
  // An empty line keeps its height with a line break: an empty paragraph would collapse.
  out += line.empty() ? "<p><br>" : "<p>";
  for (std::size_t i = 0; i < line.size();) {
    if (line[i].word_length > 0) {
      i = append_word(out, line, i);
    } else {
      append_character(out, line[i]);
      ++i;
    }
  }
  out += "</p>\n";
}

// Room for the page, a little more than it takes, so that the page is never copied as it grows.
std::size_t page_size_at_most(const AnnotatedText& text, const RubySources& sources) {
  constexpr std::size_t kMarkupOfAReading = 64; // <ruby>, <rp>, <rt> and a span of "more"
  std::size_t size =
      4096 + kHead.size() + kStyle.size() + 18 * (sources.text.size() + sources.dictionary.size());
  for (const AnnotatedLine& line : text.lines) {
    size += 16;
    for (const AnnotatedCharacter& character : line) {
      size += 6 * character.shown.size() + kMarkupOfAReading;
      for (const std::string& reading : character.readings)
        size += 6 * reading.size() + kMarkupOfAReading;
    }
  }
  return size;
}

} // namespace

std::string ruby_page(const AnnotatedText& text, const RubySources& sources) {
  std::string out;
  out.reserve(page_size_at_most(text, sources));
  out += kHead;
  out += "<title>";
  append_name(out, sources.text, NameIn::title);
  out += " \xE2\x80\x94 Hakka readings</title>\n";
  out += kStyle;
  out += "</head>\n<body>\n<h1>";
  append_name(out, sources.text, NameIn::heading);
  out += ", with the Hakka readings of ";
  append_name(out, sources.dictionary, NameIn::heading);
  out += "</h1>\n<main>\n";
  for (const AnnotatedLine& line : text.lines)
    append_line(out, line);
  out += "</main>\n<footer>The readings of ";
  append_name(out, sources.dictionary, NameIn::heading);
  for (std::size_t i = 0; i < sources.added.size(); ++i) {
    out += i == 0 ? ", with " : i + 1 == sources.added.size() ? " and " : ", ";
    append_name(out, sources.added[i], NameIn::heading);
  }
  if (!sources.added.empty())
    out += " on top";
  out += ". Each reading stands above its character; where a character has "
         "several, the first is the dictionary's first and the others follow it, smaller. A "
         "dotted line marks a character the dictionary has no reading for.</footer>\n"
         "</body>\n</html>\n";
  return out;
}

} // namespace kit
