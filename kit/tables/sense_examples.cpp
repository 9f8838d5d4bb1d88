// Taking the examples out of a dictionary's senses.
#include "tables/sense_examples.h"

#include "text/characters.h"
#include "text/utf8.h"

#include <algorithm>

namespace kit {

namespace {

constexpr std::string_view kExampleMark = "例：";
constexpr std::string_view kFullStop = "。";
constexpr std::string_view kListMarks[] = {"、", "；"};

bool is_blank(char32_t c) { return c == ' ' || c == '\t' || c == kIdeographicSpace; }

bool opens_note(char32_t c) { return c == U'（' || c == '(' || c == U'﹝' || c == U'〔'; }
bool closes_note(char32_t c) { return c == U'）' || c == ')' || c == U'﹞' || c == U'〕'; }

bool is_digit(char32_t c) { return (c >= '0' && c <= '9') || (c >= U'０' && c <= U'９'); }

// The text without blanks at either end.
std::string_view trimmed(std::string_view text) {
  while (!text.empty()) {
    utf8::Decoded first = utf8::decode(text, 0);
    if (!is_blank(first.code_point))
      break;
    text.remove_prefix(first.length);
  }
  while (!text.empty()) {
    std::size_t at = text.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
      --at;
    if (!is_blank(utf8::decode(text, at).code_point))
      break;
    text.remove_suffix(text.size() - at);
  }
  return text;
}

// Where a sense numbered inside a line starts at `at`, "（2）", or "2." after the 。 that closes
// the sense before: its length, or 0.
std::size_t sense_number_at(std::string_view text, std::size_t at) {
  utf8::Decoded open = utf8::decode(text, at);
  const bool bracketed = open.code_point == U'（' || open.code_point == '(';
  if (!bracketed && !(at == 0 || text.substr(0, at).ends_with(kFullStop)))
    return 0;
  std::size_t end = bracketed ? at + open.length : at;
  std::size_t digits = 0;
  for (;; ++digits) {
    if (end >= text.size())
      return 0;
    utf8::Decoded next = utf8::decode(text, end);
    if (!is_digit(next.code_point))
      break;
    end += next.length;
  }
  utf8::Decoded close = utf8::decode(text, end);
  const bool closes = bracketed ? close.code_point == U'）' || close.code_point == ')'
                                : close.code_point == '.' || close.code_point == U'．';
  return digits > 0 && closes ? end + close.length - at : 0;
}

bool list_mark_at(std::string_view text, std::size_t at) {
  return std::any_of(std::begin(kListMarks), std::end(kListMarks),
                     [&](std::string_view m) { return text.substr(at).starts_with(m); });
}

// Where the note opened at `at` ends: after its closing bracket, which may stand past a 例： or
// a list mark, as a translation's own do. A note never closed ends with its example, at the
// next list mark, 例：, numbered sense or the line's end, so that a bracket the dictionary
// forgot to close takes nothing of the examples after it.
std::size_t note_end(std::string_view line, std::size_t at) {
  int depth = 0;
  for (std::size_t end = at; end < line.size();) {
    utf8::Decoded decoded = utf8::decode(line, end);
    end += decoded.length;
    if (opens_note(decoded.code_point))
      ++depth;
    else if (closes_note(decoded.code_point) && --depth == 0)
      return end;
  }
  std::size_t end = at + utf8::decode(line, at).length;
  while (end < line.size() && !list_mark_at(line, end) &&
         !line.substr(end).starts_with(kExampleMark) && sense_number_at(line, end) == 0)
    end += utf8::decode(line, end).length;
  return end;
}

// The examples' texts of a line: each after a 例： up to where it ends, its notes left out. A
// 例： inside a note, which a translation may hold, is the note's.
std::vector<std::string> examples_texts(std::string_view line) {
  std::vector<std::string> texts;
  bool in_examples = false;
  for (std::size_t at = 0; at < line.size();) {
    if (line.substr(at).starts_with(kExampleMark)) {
      texts.emplace_back();
      in_examples = true;
      at += kExampleMark.size();
      continue;
    }
    if (std::size_t number = sense_number_at(line, at); number > 0) {
      in_examples = false;
      at += number;
      continue;
    }
    utf8::Decoded decoded = utf8::decode(line, at);
    if (opens_note(decoded.code_point)) {
      at = note_end(line, at);
      continue;
    }
    if (in_examples && !closes_note(decoded.code_point))
      texts.back() += line.substr(at, decoded.length);
    at += decoded.length;
  }
  return texts;
}

std::string_view without_full_stop(std::string_view text) {
  text = trimmed(text);
  while (text.ends_with(kFullStop))
    text = trimmed(text.substr(0, text.size() - kFullStop.size()));
  return text;
}

// The text's pieces between the marks of a list.
std::vector<std::string_view> list_pieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (!list_mark_at(text, at)) {
      at += utf8::decode(text, at).length;
      continue;
    }
    pieces.push_back(text.substr(start, at - start));
    at += utf8::decode(text, at).length;
    start = at;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

void add_example(std::vector<std::string>& examples, std::string_view example) {
  example = without_full_stop(example);
  if (!example.empty() && std::find(examples.begin(), examples.end(), example) == examples.end())
    examples.emplace_back(example);
}

// One 例：'s examples: a list of the headword's phrases, or a sentence.
void add_examples(std::vector<std::string>& examples, std::string_view text,
                  std::string_view headword) {
  text = without_full_stop(text);
  std::vector<std::string_view> pieces = list_pieces(text);
  const bool list = pieces.size() > 1 && !headword.empty() &&
                    std::all_of(pieces.begin(), pieces.end(), [&](std::string_view piece) {
                      return piece.find(headword) != std::string_view::npos;
                    });
  if (!list)
    return add_example(examples, text);
  for (std::string_view piece : pieces)
    add_example(examples, piece);
}

// The examples of each line of the cell: after its 例： marks, or the line itself.
std::vector<std::string> examples_of_lines(std::string_view cell, std::string_view headword,
                                           bool marked) {
  std::vector<std::string> examples;
  while (!cell.empty()) {
    std::size_t end = std::min(cell.find_first_of("\r\n"), cell.size());
    std::string_view line = cell.substr(0, end);
    cell.remove_prefix(std::min(end + 1, cell.size()));
    if (!marked) {
      add_example(examples, line);
      continue;
    }
    for (const std::string& text : examples_texts(line))
      add_examples(examples, text, headword);
  }
  return examples;
}

} // namespace

std::vector<std::string> sense_examples(std::string_view cell, std::string_view headword) {
  return examples_of_lines(cell, headword, true);
}

std::vector<std::string> listed_examples(std::string_view cell, std::string_view headword) {
  return examples_of_lines(cell, headword, cell.find(kExampleMark) != std::string_view::npos);
}

std::vector<std::string> listed_parts(std::string_view cell) {
  std::vector<std::string> parts;
  std::string part;
  auto add = [&] {
    if (!part.empty() && std::find(parts.begin(), parts.end(), part) == parts.end())
      parts.push_back(part);
    part.clear();
  };
  for (std::size_t at = 0; at < cell.size();) {
    utf8::Decoded decoded = utf8::decode(cell, at);
    if (is_blank(decoded.code_point) || decoded.code_point == '\n' || decoded.code_point == '\r')
      add();
    else
      part += cell.substr(at, decoded.length);
    at += decoded.length;
  }
  add();
  return parts;
}

} // namespace kit
