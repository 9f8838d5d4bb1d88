// Reading a table of tone marks, line by line, every mistake said.
#include "hakka/tone_mark_file.h"

#include "text/characters.h"
#include "text/user_file.h"
#include "text/utf8.h"

#include <algorithm>
#include <string>

namespace kit {

namespace {

// A run of characters between blanks and tabs, where it starts, and how many characters it has.
struct Word {
  std::string_view text;
  int column = 0;
  int characters = 0;
};

// The words of a line before its comment; false, after each mistake is said, when the line holds
// bytes that are not UTF-8 or a control or reordering character (in its comment too, which an
// editor would show turned around).
bool words_of_line(std::string_view line, std::string_view file, int number,
                   std::vector<Word>& words, Report& report) {
  auto error = [&](int column, const std::string& what) {
    report.error({file, number, column}, what);
  };
  words.clear();
  bool readable = true;
  bool comment = false;
  bool separated = true;
  int column = 0;
  for (std::size_t at = 0; at < line.size();) {
    const utf8::Decoded decoded = utf8::decode(line, at);
    ++column;
    const char32_t c = decoded.code_point;
    if (!decoded.valid) {
      error(column, bytes_not_in(line.substr(at, decoded.length), "UTF-8") +
                        "; save the mark table as UTF-8");
      readable = false;
    } else if (is_control(c) || is_bidirectional_control(c)) {
      error(column, utf8::described(c) + " cannot stand in a mark table: a mark is text that "
                                         "the page shows");
      readable = false;
    } else if (c == '#') {
      comment = true;
    } else if (c == ' ' || c == '\t') {
      separated = true;
    } else if (!comment && separated) {
      words.push_back({line.substr(at, decoded.length), column, 1});
      separated = false;
    } else if (!comment) {
      Word& word = words.back();
      word.text = std::string_view(word.text.data(), word.text.size() + decoded.length);
      ++word.characters;
    }
    at += decoded.length;
  }
  return readable;
}

// The scheme's mark for what a keyboard types in its place: quotation marks for ˊ and ˋ, ^ for
// ˆ, a plus sign for ⁺.
std::string scheme_mark(const std::string& typed) {
  struct LookAlike {
    std::string_view typed;
    std::string_view mark;
  };
  static constexpr LookAlike kLookAlikes[] = {{"\u2019", "\u02CA"},
                                              {"\u2018", "\u02CB"},
                                              {"^", "\u02C6"},
                                              {"+", "\u207A"},
                                              {"\uFF0B", "\u207A"}};
  for (const LookAlike& look_alike : kLookAlikes) {
    if (typed == look_alike.typed)
      return std::string(look_alike.mark);
  }
  return typed;
}

std::string tones_named(const std::vector<std::string>& tones) {
  std::string named;
  for (const std::string& tone : tones)
    named += (named.empty() ? "" : " ") + tone;
  return named;
}

} // namespace

std::optional<std::vector<ToneMark>>
parse_tone_mark_file(std::string_view bytes, std::string_view file, Accent accent, Report& report) {
  std::optional<std::string_view> text = user_text(bytes, file, "mark table", report);
  if (!text)
    return std::nullopt;
  const long long errors_before = report.errors();
  const std::vector<std::string> tones = tones_of(accent);
  std::vector<ToneMark> marks;
  std::vector<int> lines; // where each of the marks is given
  std::vector<Word> words;
  for (int line = 1; !text->empty(); ++line) {
    auto error = [&](int column, const std::string& what) {
      report.error({file, line, column}, what);
    };
    if (!words_of_line(take_line(*text), file, line, words, report) || words.empty())
      continue;
    const Word& tone = words[0];
    if (words.size() > 2 || !std::all_of(tone.text.begin(), tone.text.end(),
                                         [](char c) { return c >= '0' && c <= '9'; })) {
      error(words.size() > 2 ? words[2].column : tone.column,
            "a line of the mark table is a tone's digits, then its mark (or nothing): '33 \u207A'");
      continue;
    }
    if (std::find(tones.begin(), tones.end(), tone.text) == tones.end()) {
      error(tone.column, std::string(tone.text) + " is not a tone of " +
                             std::string(accent_name(accent)) + ", whose tones are " +
                             tones_named(tones));
      continue;
    }
    auto given = std::find_if(marks.begin(), marks.end(),
                              [&](const ToneMark& mark) { return mark.tone == tone.text; });
    if (given != marks.end()) {
      error(tone.column,
            "the tone " + std::string(tone.text) + " is given twice (also on line " +
                std::to_string(lines[static_cast<std::size_t>(given - marks.begin())]) + ")");
      continue;
    }
    std::string mark = words.size() == 2 ? std::string(words[1].text) : "";
    if (words.size() == 2 && words[1].characters > kMostMarkCharacters) {
      error(words[1].column, "the mark '" + mark + "' is longer than " +
                                 std::to_string(kMostMarkCharacters) + " characters");
      continue;
    }
    mark = scheme_mark(mark);
    marks.push_back({std::string(tone.text), mark});
    lines.push_back(line);
  }
  if (report.errors() > errors_before)
    return std::nullopt;
  return marks;
}

} // namespace kit
