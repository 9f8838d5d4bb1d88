// Reading and writing the dictionary's source.
#include "source/dictionary_source.h"

#include "text/characters.h"
#include "text/cp950.h"
#include "text/utf8.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

namespace kit {

namespace {

using tarnavelo::Cell;

// What a count and the trailer can hold in their columns.
constexpr int kMaxGroupSize = tarnavelo::largest_in_columns(tarnavelo::kCountSection.field_width);
constexpr int kTrailerColumns = tarnavelo::kTrailerSection.field_width;
constexpr std::int32_t kMaxTrailer = tarnavelo::largest_in_columns(kTrailerColumns);
constexpr std::int32_t kMinTrailer = tarnavelo::smallest_in_columns(kTrailerColumns);
constexpr std::string_view kTrailerWord = "trailer";

constexpr char32_t kFullWidthColon = 0xFF1A;

bool is_separator(char32_t c) { return c == ' ' || c == '\t' || c == kIdeographicSpace; }
bool is_printable_ascii(char32_t c) { return c > 0x20 && c < 0x7F; }

// A character of a line, with its column.
struct Character {
  char32_t code_point;
  int column;
};
using Word = std::vector<Character>;

std::string text_of(const Word& word, std::size_t from = 0, std::size_t to = std::string::npos) {
  std::string text;
  for (std::size_t i = from; i < word.size() && i < to; ++i)
    utf8::append(text, word[i].code_point);
  return text;
}

int hex_digit(char32_t c) {
  if (c >= '0' && c <= '9')
    return static_cast<int>(c - '0');
  if (c >= 'A' && c <= 'F')
    return static_cast<int>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f')
    return static_cast<int>(c - 'a' + 10);
  return -1;
}

class SourceParser {
public:
  SourceParser(std::string_view file, bool allow_duplicates, SourceLimits limits, Report& report)
      : file_(file), allow_duplicates_(allow_duplicates), limits_(limits), report_(report) {}

  std::optional<DictionarySource> parse(std::string_view text) {
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
      report_.error({file_, 1, 1}, "the source is UTF-16; save it as UTF-8");
      return std::nullopt;
    }
    if (text.starts_with("\xEF\xBB\xBF"))
      text.remove_prefix(3);
    int line = 0;
    while (!text.empty()) {
      std::size_t end = text.find('\n');
      std::string_view content = text.substr(0, end);
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      if (content.ends_with('\r'))
        content.remove_suffix(1);
      parse_line(content, ++line);
    }
    if (report_.errors() > errors_before_)
      return std::nullopt;
    return std::move(source_);
  }

private:
  void error(int line, int column, const std::string& text) {
    report_.error({file_, line, column}, text);
  }

  // The words of a line, up to its comment; nothing, after an error, when it is not UTF-8.
  std::optional<std::vector<Word>> words_of(std::string_view content, int line) {
    std::vector<Word> words;
    bool in_word = false;
    int column = 0;
    for (std::size_t at = 0; at < content.size();) {
      utf8::Decoded decoded = utf8::decode(content, at);
      ++column;
      if (!decoded.valid) {
        error(line, column,
              "byte " + hex_bytes(content.substr(at, 1)) +
                  " is not UTF-8; save the source as UTF-8");
        return std::nullopt;
      }
      at += decoded.length;
      if (decoded.code_point == '#')
        break;
      if (is_separator(decoded.code_point)) {
        in_word = false;
        continue;
      }
      if (!in_word)
        words.emplace_back();
      in_word = true;
      words.back().push_back({decoded.code_point, column});
    }
    return words;
  }

  void parse_line(std::string_view content, int line) {
    std::optional<std::vector<Word>> words = words_of(content, line);
    if (!words || words->empty())
      return;
    if (text_of((*words)[0]) == kTrailerWord && words->size() > 1 && text_of((*words)[1]) == "=")
      return parse_trailer(*words, line);
    if ((*words)[0][0].code_point >= 0x80)
      return parse_entry(*words, line);
    std::optional<std::string> syllable = syllable_of((*words)[0], line);
    SourceGroup group;
    if (syllable)
      group.syllable = *syllable;
    bool cells_good = true;
    for (std::size_t w = 1; w < words->size(); ++w)
      cells_good = add_cells((*words)[w], line, syllable.has_value(), group) && cells_good;
    if (!syllable || !cells_good)
      return;
    if (limits_ == SourceLimits::program && static_cast<int>(group.cells.size()) > kMaxGroupSize)
      return error(line, 0,
                   std::to_string(group.cells.size()) + " characters under one syllable; the " +
                       "dictionary holds at most " + std::to_string(kMaxGroupSize));
    add_group(std::move(group), line);
  }

  void parse_trailer(const std::vector<Word>& words, int line) {
    std::string value = words.size() == 3 ? text_of(words[2]) : "";
    std::int32_t number = 0;
    auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || problem != std::errc() || end != value.data() + value.size() ||
        number > kMaxTrailer || number < kMinTrailer)
      // At the value, or just past the '=' where there is none.
      return error(line, words.size() > 2 ? words[2].front().column : words[1].front().column + 1,
                   "the trailer is 'trailer = N', N a whole number of at most " +
                       std::to_string(kTrailerColumns) + " columns");
    if (source_.trailer)
      return error(line, 1,
                   "a second trailer line; the first is on line " + std::to_string(trailer_line_));
    source_.trailer = number;
    trailer_line_ = line;
  }

  std::optional<std::string> syllable_of(const Word& word, int line) {
    std::size_t ascii = 0;
    while (ascii < word.size() && is_printable_ascii(word[ascii].code_point))
      ++ascii;
    if (ascii == 0) {
      error(line, word[0].column,
            "the line starts with " + utf8::described(word[0].code_point) +
                ", not with a syllable; a syllable of printable ASCII comes first");
      return std::nullopt;
    }
    std::string syllable = text_of(word, 0, ascii);
    if (ascii < word.size()) {
      const Character& next = word[ascii];
      if (next.code_point > 0x7F && cp950::encode(next.code_point) != 0)
        error(line, next.column,
              "no blank between the syllable '" + syllable + "' and " +
                  utf8::described(next.code_point));
      else
        error(line, next.column,
              "the syllable '" + text_of(word) + "' holds " + utf8::described(next.code_point) +
                  ", which is not printable ASCII; write it without diacritics");
      return std::nullopt;
    }
    if (syllable.size() > static_cast<std::size_t>(tarnavelo::kSyllableWidth)) {
      error(line, word[0].column,
            "the syllable '" + syllable + "' is longer than " +
                std::to_string(tarnavelo::kSyllableWidth) + " bytes");
      return std::nullopt;
    }
    return syllable;
  }

  // The cells of a word into the group; duplicates are looked for only under a good syllable.
  bool add_cells(const Word& word, int line, bool syllable_good, SourceGroup& group) {
    bool good = true;
    for (std::size_t i = 0; i < word.size(); ++i) {
      const Character& character = word[i];
      std::size_t cells_before = group.cells.size();
      if (character.code_point == '<') {
        int code = 0;
        bool escape = i + 5 < word.size() && word[i + 5].code_point == '>';
        for (std::size_t d = 1; escape && d <= 4; ++d) {
          int digit = hex_digit(word[i + d].code_point);
          escape = digit >= 0;
          code = code << 4 | digit;
        }
        if (!escape) {
          error(line, character.column,
                "a cell is written as '<', four hexadecimal digits and '>', as <A140>");
          return false;
        }
        Cell cell = cell_of(static_cast<std::uint16_t>(code));
        if (std::string_view(cell.bytes, 2).find_first_of("\n\x1A") != std::string_view::npos) {
          error(line, character.column,
                "the cell <" + text_of(word, i + 1, i + 5) +
                    "> cannot stand in the dictionary: the program reads bytes 0A and 1A as the "
                    "end of a line and of the file");
          good = false;
        } else {
          group.cells.push_back(cell);
        }
        i += 5;
      } else if (character.code_point < 0x80) {
        std::string shown = character.code_point < 0x20 || character.code_point == 0x7F
                                ? utf8::described(character.code_point)
                                : "'" + text_of(word, i, i + 1) + "'";
        error(line, character.column,
              shown + " is ASCII; the dictionary's characters are two-byte Big5 characters");
        good = false;
      } else if (std::uint16_t code = cp950::encode(character.code_point); code == 0) {
        // The kit's alone: no cell in the program's dictionary.
        if (syllable_good)
          good = first_under_syllable(group.syllable, character.code_point,
                                      utf8::encode(character.code_point), line, character.column) &&
                 good;
        source_.readings.push_back({character.code_point, group.syllable});
        continue;
      } else {
        group.cells.push_back(cell_of(code));
      }
      if (group.cells.size() > cells_before) {
        if (syllable_good)
          good = first_under_syllable(group.syllable, reading_key(group.cells.back()),
                                      cell_in_source(group.cells.back()), line, character.column) &&
                 good;
        if (char32_t c = character_of(group.cells.back()); c != 0)
          source_.readings.push_back({c, group.syllable});
      }
    }
    return good;
  }

  // What tells a reading from another under one syllable: a cell by its code, so that a
  // character's second code is another cell; a character the code page lacks by itself.
  static std::uint32_t reading_key(Cell cell) { return 0x80000000u | cell.code(); }

  // Whether the reading is new under its syllable, as far as the source has come.
  bool first_under_syllable(const std::string& syllable, std::uint32_t key,
                            const std::string& shown, int line, int column) {
    if (allow_duplicates_)
      return true;
    auto [place, added] = seen_.try_emplace({syllable, key}, line);
    if (added)
      return true;
    error(line, column,
          shown + " is listed twice under " + syllable + " (also on line " +
              std::to_string(place->second) +
              "), and the page would show that reading twice; --allow-duplicates keeps both");
    return false;
  }

  static bool is_colon(const Character& c) {
    return c.code_point == ':' || c.code_point == kFullWidthColon;
  }

  // An entry's characters and its syllables' words, split at its colon, which may stand alone or
  // at either end of a word; nothing, after an error, when there is none.
  std::optional<std::pair<Word, std::vector<Word>>> entry_parts(const std::vector<Word>& words,
                                                                int line) {
    Word headword = words[0];
    std::vector<Word> rest(words.begin() + 1, words.end());
    if (std::none_of(headword.begin(), headword.end(), is_colon) && !rest.empty() &&
        is_colon(rest[0][0])) {
      headword.insert(headword.end(), rest[0].begin(), rest[0].end());
      rest.erase(rest.begin());
    }
    auto colon = std::find_if(headword.begin(), headword.end(), is_colon);
    if (colon == headword.end()) {
      error(line, headword[0].column,
            "the line starts with " + utf8::described(headword[0].code_point) +
                ", not with a syllable; a syllable of printable ASCII comes first, or the line "
                "is an entry: '" +
                text_of(headword, 0, 1) + ": SYLLABLE'");
      return std::nullopt;
    }
    if (colon + 1 != headword.end())
      rest.insert(rest.begin(), Word(colon + 1, headword.end()));
    headword.erase(colon, headword.end());
    return std::pair{std::move(headword), std::move(rest)};
  }

  // A line that starts with a character: an entry, "阿: a24" or "阿爸: a24 ba24".
  void parse_entry(const std::vector<Word>& words, int line) {
    std::optional<std::pair<Word, std::vector<Word>>> parts = entry_parts(words, line);
    if (!parts)
      return;
    const auto& [headword, syllable_words] = *parts;
    if (headword.empty())
      return error(line, 1, "an entry starts with its characters, before the colon");
    bool good = true;
    for (const Character& character : headword) {
      if (character.code_point < 0x80) {
        error(line, character.column,
              "'" + utf8::encode(character.code_point) +
                  "' is ASCII; an entry's characters are written characters");
        good = false;
      }
    }
    std::vector<std::string> syllables;
    for (const Word& word : syllable_words) {
      if (std::optional<std::string> syllable = syllable_of(word, line))
        syllables.push_back(*syllable);
      else
        good = false;
    }
    if (!good)
      return;
    if (syllables.empty())
      return error(line, headword.back().column + 1, "no syllable after the colon");
    if (headword.size() == 1)
      return add_readings(headword[0], syllables, line);
    if (syllables.size() != headword.size())
      return error(line, syllable_words[0][0].column,
                   text_of(headword) + " has " +
                       counted(static_cast<int>(headword.size()), "character") + " and " +
                       counted(static_cast<int>(syllables.size()), "syllable") +
                       "; a word takes one syllable for each of its characters");
    add_word(headword, std::move(syllables), line);
  }

  void add_word(const Word& headword, std::vector<std::string> syllables, int line) {
    std::u32string characters;
    for (const Character& character : headword)
      characters += character.code_point;
    auto [place, added] = seen_words_.try_emplace({characters, syllables}, line);
    if (!added && !allow_duplicates_)
      return error(line, headword[0].column,
                   "the word " + text_of(headword) + " is listed twice with these syllables " +
                       "(also on line " + std::to_string(place->second) + ")");
    source_.words.push_back({std::move(characters), std::move(syllables)});
  }

  // A character's readings from an entry, each under its syllable's first line.
  void add_readings(const Character& character, const std::vector<std::string>& syllables,
                    int line) {
    std::uint16_t code = cp950::encode(character.code_point);
    for (const std::string& syllable : syllables) {
      std::uint32_t key = code == 0 ? character.code_point : reading_key(cell_of(code));
      if (!first_under_syllable(syllable, key, utf8::encode(character.code_point), line,
                                character.column))
        continue;
      source_.readings.push_back({character.code_point, syllable});
      if (code == 0)
        continue;
      SourceGroup& group = group_of(syllable, line);
      group.cells.push_back(cell_of(code));
      if (limits_ == SourceLimits::program &&
          static_cast<int>(group.cells.size()) == kMaxGroupSize + 1)
        error(line, character.column,
              "more than " + std::to_string(kMaxGroupSize) + " characters under " + syllable +
                  "; the dictionary holds at most " + std::to_string(kMaxGroupSize));
      count_characters(1, line);
    }
  }

  // The first group of the syllable, or a new one after all.
  SourceGroup& group_of(const std::string& syllable, int line) {
    if (auto first = first_group_.find(syllable); first != first_group_.end())
      return source_.groups[first->second];
    add_group({syllable, {}}, line);
    return source_.groups.back();
  }

  void add_group(SourceGroup group, int line) {
    int cells = static_cast<int>(group.cells.size());
    first_group_.try_emplace(group.syllable, source_.groups.size());
    source_.groups.push_back(std::move(group));
    if (limits_ == SourceLimits::program &&
        static_cast<int>(source_.groups.size()) == tarnavelo::kSyllableCount + 1)
      error(line, 0,
            "more than " + std::to_string(tarnavelo::kSyllableCount) +
                " syllables; the dictionary holds no more");
    count_characters(cells, line);
  }

  void count_characters(int cells, int line) {
    characters_ += cells;
    if (limits_ == SourceLimits::program && characters_ > tarnavelo::kCharacterCount &&
        !reported_characters_) {
      reported_characters_ = true;
      error(line, 0,
            "more than " + std::to_string(tarnavelo::kCharacterCount) +
                " characters; the dictionary holds no more");
    }
  }

  std::string_view file_;
  bool allow_duplicates_;
  SourceLimits limits_;
  Report& report_;
  long long errors_before_ = report_.errors();
  DictionarySource source_;
  int characters_ = 0;
  bool reported_characters_ = false;
  int trailer_line_ = 0;
  // The line where each reading first stands under each syllable.
  std::map<std::pair<std::string, std::uint32_t>, int> seen_;
  // The line where each word first stands with its syllables.
  std::map<std::pair<std::u32string, std::vector<std::string>>, int> seen_words_;
  // The group of each syllable's first line.
  std::map<std::string, std::size_t, std::less<>> first_group_;
};

} // namespace

int character_total(const DictionarySource& source) {
  int total = 0;
  for (const SourceGroup& group : source.groups)
    total += static_cast<int>(group.cells.size());
  return total;
}

std::int32_t trailer_value(const DictionarySource& source) {
  return source.trailer.value_or(character_total(source));
}

std::string_view trimmed_syllable(std::string_view field) {
  std::size_t end = field.find_last_not_of(' ');
  return field.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

bool printable_syllable(std::string_view field) {
  std::string_view syllable = trimmed_syllable(field);
  return !syllable.empty() && std::all_of(syllable.begin(), syllable.end(), [](char byte) {
    return is_printable_ascii(static_cast<unsigned char>(byte));
  });
}

bool writable_syllable(std::string_view field) {
  return printable_syllable(field) && trimmed_syllable(field).find('#') == std::string_view::npos;
}

std::string cell_in_source(Cell cell) {
  auto lead = static_cast<unsigned char>(cell.bytes[0]);
  auto trail = static_cast<unsigned char>(cell.bytes[1]);
  char32_t code_point = character_of(cell);
  // A character that encodes to another code, and the ideographic space, which separates,
  // keep their code.
  if (code_point != 0 && code_point != kIdeographicSpace &&
      cp950::encode(code_point) == cell.code())
    return utf8::encode(code_point);
  char escape[8];
  std::snprintf(escape, sizeof escape, "<%02X%02X>", lead, trail);
  return escape;
}

std::vector<char32_t> characters_beyond_code_page(const DictionarySource& source) {
  std::vector<char32_t> beyond;
  std::set<char32_t> seen;
  for (const SourceReading& reading : source.readings) {
    if (cp950::encode(reading.character) == 0 && seen.insert(reading.character).second)
      beyond.push_back(reading.character);
  }
  return beyond;
}

std::optional<DictionarySource> parse_source(std::string_view text, std::string_view file,
                                             bool allow_duplicates, SourceLimits limits,
                                             Report& report) {
  return SourceParser(file, allow_duplicates, limits, report).parse(text);
}

std::string format_source(const DictionarySource& source, std::string_view header) {
  std::string text;
  while (!header.empty()) {
    std::size_t end = header.find('\n');
    text += "# ";
    text += header.substr(0, end);
    text += '\n';
    header.remove_prefix(end == std::string_view::npos ? header.size() : end + 1);
  }
  for (const SourceGroup& group : source.groups) {
    text += group.syllable;
    if (!group.cells.empty())
      text.append(std::max<std::size_t>(tarnavelo::kSyllableWidth - group.syllable.size(), 1), ' ');
    for (Cell cell : group.cells)
      text += cell_in_source(cell);
    text += '\n';
  }
  if (source.trailer && *source.trailer != character_total(source))
    text += std::string(kTrailerWord) + " = " + std::to_string(*source.trailer) + '\n';
  return text;
}

} // namespace kit
