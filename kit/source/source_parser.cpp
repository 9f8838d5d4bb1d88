// Reading a source line by line: a syllable line, an entry, the trailer, the accent, the origin
// and licence, or a reading's usage, each taken apart here and added through the builder, which
// checks what spans lines.
#include "source/source_parser.h"

#include "source/source_builder.h"
#include "source/source_tokens.h"
#include "text/characters.h"
#include "text/cp950.h"
#include "text/user_file.h"
#include "text/utf8.h"

#include <algorithm>
#include <charconv>

namespace kit {

namespace {

using tarnavelo::Cell;

constexpr int kTrailerColumns = tarnavelo::kTrailerSection.field_width;
constexpr std::int32_t kMaxTrailer = tarnavelo::largest_in_columns(kTrailerColumns);
constexpr std::int32_t kMinTrailer = tarnavelo::smallest_in_columns(kTrailerColumns);

constexpr char32_t kFullWidthColon = 0xFF1A;

bool is_separator(char32_t c) { return c == ' ' || c == '\t' || c == kIdeographicSpace; }

// The runs of a UTF-8 text between its separators.
std::vector<std::string> separated(std::string_view text) {
  std::vector<std::string> runs;
  bool in_run = false;
  for (std::size_t at = 0; at < text.size();) {
    utf8::Decoded decoded = utf8::decode(text, at);
    if (is_separator(decoded.code_point)) {
      in_run = false;
    } else {
      if (!in_run)
        runs.emplace_back();
      runs.back() += text.substr(at, decoded.length);
      in_run = true;
    }
    at += decoded.length;
  }
  return runs;
}

bool is_colon(const SourceCharacter& c) {
  return c.code_point == ':' || c.code_point == kFullWidthColon;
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
      : file_(file), report_(report), builder_(file, allow_duplicates, limits, report) {}

  std::optional<DictionarySource> parse(std::string_view bytes) {
    std::optional<std::string_view> text = user_text(bytes, file_, "source", report_);
    if (!text)
      return std::nullopt;
    int line = 0;
    while (!text->empty())
      parse_line(take_line(*text), ++line);
    if (report_.errors() > errors_before_)
      return std::nullopt;
    return builder_.take();
  }

private:
  void error(int line, int column, const std::string& text) { builder_.error(line, column, text); }

  void parse_line(std::string_view content, int line) {
    tokens_of(content, split_);
    if (!split_.broken.empty())
      return error(line, split_.broken_column,
                   bytes_not_in(split_.broken, "UTF-8") + "; save the source as UTF-8");
    const std::vector<Token>& tokens = split_.tokens;
    if (tokens.empty())
      return;
    // Most lines are entries, which start with a character beyond ASCII.
    if (tokens[0][0].code_point >= 0x80)
      return parse_entry(tokens, line);
    const std::string word = text_of(tokens[0]);
    if (tokens.size() > 1 && text_of(tokens[1]) == "=") {
      if (word == kTrailerWord)
        return parse_trailer(tokens, line);
      if (word == kAccentWord)
        return parse_accent(tokens, line);
    }
    if ((word == kOriginWord || word == kLicenceWord) && tokens.size() > 1 &&
        tokens[1][0].code_point == '=')
      return parse_text_line(word, content, tokens, line);
    if (word == kPartWord || word == kExampleWord)
      return parse_usage(word, content, tokens, line);
    if (is_colon(tokens[0][0]))
      return parse_entry(tokens, line);
    parse_syllable_line(tokens, line);
  }

  // "ngai2 涯我": a syllable and the characters that take it.
  void parse_syllable_line(const std::vector<Token>& tokens, int line) {
    std::optional<std::string> syllable = syllable_of(tokens[0], line, Where::line_start);
    SourceGroup group;
    if (syllable)
      group.syllable = *syllable;
    bool cells_good = true;
    for (std::size_t t = 1; t < tokens.size(); ++t)
      cells_good = add_characters(tokens[t], line, group) && cells_good;
    if (syllable && cells_good)
      builder_.add_syllable_line(std::move(group), line);
  }

  void parse_trailer(const std::vector<Token>& tokens, int line) {
    std::string value = tokens.size() == 3 ? text_of(tokens[2]) : "";
    std::int32_t number = 0;
    auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || problem != std::errc() || end != value.data() + value.size() ||
        number > kMaxTrailer || number < kMinTrailer)
      // At the value, or just past the '=' where there is none.
      return error(line,
                   tokens.size() > 2 ? tokens[2].front().column : tokens[1].front().column + 1,
                   "the trailer is 'trailer = N', N a whole number of at most " +
                       std::to_string(kTrailerColumns) + " columns");
    builder_.set_trailer(number, line);
  }

  // Where a syllable stands: first on a syllable line, or after an entry's colon.
  enum class Where { line_start, entry };

  void parse_accent(const std::vector<Token>& tokens, int line) {
    std::optional<Accent> accent =
        tokens.size() == 3 ? accent_named(text_of(tokens[2])) : std::nullopt;
    if (!accent)
      return error(line,
                   tokens.size() > 2 ? tokens[2].front().column : tokens[1].front().column + 1,
                   "the accent is 'accent = NAME': sixian, south-sixian, hailu, dapu, raoping or "
                   "zhaoan");
    builder_.set_accent(*accent, line);
  }

  // The text of a line after its '=' at `equals`, without the separators around it, to the end
  // of the line: a '#' there is the text's, not a comment's. Nothing after an error, where it is
  // not UTF-8, holds a control character or is empty.
  std::optional<std::string> value_after(std::string_view content, const SourceCharacter& equals,
                                         int line, std::string_view empty) {
    std::size_t at = 0;
    for (int column = 1; column <= equals.column; ++column)
      at += utf8::decode(content, at).length;
    std::size_t start = std::string_view::npos;
    std::size_t end = at;
    for (int column = equals.column + 1; at < content.size(); ++column) {
      utf8::Decoded decoded = utf8::decode(content, at);
      if (!decoded.valid) {
        error(line, column,
              bytes_not_in(content.substr(at, decoded.length), "UTF-8") +
                  "; save the source as UTF-8");
        return std::nullopt;
      }
      // The text is shown on the page as written: a control character there is a mistake,
      // and one that reorders text would turn what follows around.
      if (is_control(decoded.code_point) || is_bidirectional_control(decoded.code_point)) {
        error(line, column,
              utf8::described(decoded.code_point) +
                  " cannot stand in a source's text: the text is shown as written");
        return std::nullopt;
      }
      at += decoded.length;
      if (is_separator(decoded.code_point))
        continue;
      if (start == std::string_view::npos)
        start = at - decoded.length;
      end = at;
    }
    if (start == std::string_view::npos) {
      error(line, equals.column + 1, std::string(empty));
      return std::nullopt;
    }
    return std::string(content.substr(start, end - start));
  }

  // "source = 教育部《臺灣客家語常用詞辭典》", "licence = CC BY-ND 3.0 TW".
  void parse_text_line(const std::string& word, std::string_view content,
                       const std::vector<Token>& tokens, int line) {
    const bool origin = word == kOriginWord;
    std::optional<std::string> value =
        value_after(content, tokens[1][0], line,
                    origin ? "the source line is 'source = WHERE THE READINGS COME FROM'"
                           : "the licence line is 'licence = THE TERMS THEY ARE GIVEN UNDER'");
    if (!value)
      return;
    if (origin)
      builder_.set_origin(std::move(*value), line);
    else
      builder_.set_licence(std::move(*value), line);
  }

  // Whether a headword's characters are all written characters; an error at each ASCII one.
  bool written_characters(const Token& headword, int line, std::string_view whose) {
    bool written = true;
    for (const SourceCharacter& character : headword) {
      if (character.code_point < 0x80) {
        error(line, character.column,
              "'" + utf8::encode(character.code_point) + "' is ASCII; " + std::string(whose) +
                  " characters are written characters");
        written = false;
      }
    }
    return written;
  }

  // "part 會 voi55 = 副", "example 會 voi55 = 佢會去無？": a headword, a syllable for each of its
  // characters, and the reading's parts of speech or one of its examples. The text may follow
  // the '=' without a blank.
  void parse_usage(const std::string& word, std::string_view content,
                   const std::vector<Token>& tokens, int line) {
    const bool parts = word == kPartWord;
    const std::string form = parts ? "'part HEADWORD SYLLABLES = PARTS OF SPEECH'"
                                   : "'example HEADWORD SYLLABLES = SENTENCE'";
    auto equals = std::find_if(tokens.begin() + 1, tokens.end(),
                               [](Token token) { return token[0].code_point == '='; });
    if (equals == tokens.end())
      return error(line, tokens.back().back().column + 1,
                   "no '=' after the syllables; the line is " + form);
    if (equals == tokens.begin() + 1)
      return error(line, (*equals)[0].column, "no headword before '='; the line is " + form);
    const Token headword = tokens[1];
    bool good = written_characters(headword, line, "a headword's");
    std::vector<std::string> syllables;
    for (auto token = tokens.begin() + 2; token != equals; ++token) {
      if (std::optional<std::string> syllable = syllable_of(*token, line, Where::entry))
        syllables.push_back(*syllable);
      else
        good = false;
    }
    if (!good)
      return;
    if (syllables.size() != headword.size())
      return error(line, tokens.begin() + 2 == equals ? (*equals)[0].column : tokens[2][0].column,
                   text_of(headword) + " has " +
                       counted(static_cast<int>(headword.size()), "character") + " and " +
                       counted(static_cast<int>(syllables.size()), "syllable") + "; the line is " +
                       form + ", a syllable for each character");
    std::optional<std::string> value =
        value_after(content, (*equals)[0], line,
                    parts ? "no part of speech after '='; the line is " + form
                          : "no sentence after '='; the line is " + form);
    if (!value)
      return;
    if (!parts)
      return builder_.add_example(headword, std::move(syllables), std::move(*value));
    builder_.set_parts(headword, std::move(syllables), separated(*value), line);
  }

  std::optional<std::string> syllable_of(Token token, int line, Where where) {
    if (auto colon = std::find_if(token.begin(), token.end(), is_colon); colon != token.end()) {
      error(line, colon->column,
            "a second colon; an entry has one, between its characters and its syllables");
      return std::nullopt;
    }
    std::size_t ascii = 0;
    while (ascii < token.size() && is_printable_ascii(token[ascii].code_point))
      ++ascii;
    if (ascii == 0 && where == Where::line_start) {
      error(line, token[0].column,
            "the line starts with " + utf8::described(token[0].code_point) +
                ", not with a syllable; a syllable of printable ASCII comes first");
      return std::nullopt;
    }
    if (ascii == 0) {
      error(line, token[0].column,
            utf8::described(token[0].code_point) +
                " stands where a syllable does; a syllable is printable ASCII");
      return std::nullopt;
    }
    std::string syllable = text_of(token, 0, ascii);
    if (ascii < token.size()) {
      const SourceCharacter& next = token[ascii];
      if (next.code_point > 0x7F && cp950::encode(next.code_point) != 0)
        error(line, next.column,
              "no blank between the syllable '" + syllable + "' and " +
                  utf8::described(next.code_point));
      else
        error(line, next.column,
              "the syllable '" + text_of(token) + "' holds " + utf8::described(next.code_point) +
                  ", which is not printable ASCII; write it without diacritics");
      return std::nullopt;
    }
    if (syllable.size() > static_cast<std::size_t>(tarnavelo::kSyllableWidth)) {
      error(line, token[0].column,
            "the syllable '" + syllable + "' is longer than " +
                std::to_string(tarnavelo::kSyllableWidth) + " bytes");
      return std::nullopt;
    }
    if (!is_syllable(syllable)) {
      syllable_shape_error(token, syllable, line);
      return std::nullopt;
    }
    return syllable;
  }

  // Says where printable ASCII of a syllable's length stops being letters, then a tone.
  void syllable_shape_error(Token token, const std::string& syllable, int line) {
    constexpr std::string_view kShape = "a syllable is letters, then its tone's digits (ngai11)";
    const auto [letters, at] = syllable_shape(syllable);
    if (at == syllable.size())
      return error(line, token[0].column,
                   (letters == 0 ? "'" + syllable + "' is a tone without its letters; "
                                 : "the syllable '" + syllable + "' has no tone's digits; ") +
                       std::string(kShape));
    const std::string character(1, syllable[at]);
    const char* where = at == 0 ? "' starts with '" : "' holds '";
    // A letter after the digits: "a1b2".
    const bool after_tone = letters < at && syllable_shape(character).letters == 1;
    error(line, token[at].column,
          "the syllable '" + syllable + where + character + "'" +
              (after_tone ? " after its tone" : "") + "; " + std::string(kShape));
  }

  // The code that `<A140>` at `at` writes, or nothing where the token does not write one there.
  static std::optional<std::uint16_t> escaped_code(Token token, std::size_t at) {
    if (at + 5 >= token.size() || token[at + 5].code_point != '>')
      return std::nullopt;
    int code = 0;
    for (std::size_t d = 1; d <= 4; ++d) {
      int digit = hex_digit(token[at + d].code_point);
      if (digit < 0)
        return std::nullopt;
      code = code << 4 | digit;
    }
    return static_cast<std::uint16_t>(code);
  }

  // The cell of an escape, `<A140>` at `at`; false after a mistake.
  bool add_escaped_cell(Token token, std::size_t at, std::uint16_t code, int line,
                        SourceGroup& group) {
    Cell cell = cell_of(code);
    const std::string_view bytes = cell.view();
    if (bytes.find('\n') != std::string_view::npos ||
        bytes.find(tarnavelo::kEndOfData) != std::string_view::npos) {
      error(line, token[at].column,
            "the cell <" + text_of(token, at + 1, at + 5) +
                "> cannot stand in the dictionary: the program reads bytes 0A and 1A as the "
                "end of a line and of the file");
      return false;
    }
    return builder_.add_cell(group, cell, line, token[at].column);
  }

  // The characters of a token into the group: a character code page 950 has, or an escape, is a
  // cell of the program's dictionary; any other character is the kit's alone.
  bool add_characters(Token token, int line, SourceGroup& group) {
    bool good = true;
    for (std::size_t i = 0; i < token.size(); ++i) {
      const SourceCharacter& character = token[i];
      if (character.code_point == '<') {
        std::optional<std::uint16_t> code = escaped_code(token, i);
        if (!code) {
          error(line, character.column,
                "a cell is written as '<', four hexadecimal digits and '>', as <A140>");
          return false;
        }
        good = add_escaped_cell(token, i, *code, line, group) && good;
        i += 5;
      } else if (character.code_point < 0x80) {
        std::string shown = character.code_point < 0x20 || character.code_point == 0x7F
                                ? utf8::described(character.code_point)
                                : "'" + text_of(token, i, i + 1) + "'";
        error(line, character.column,
              shown + " is ASCII; the dictionary's characters are two-byte Big5 characters");
        good = false;
      } else if (std::uint16_t code = cp950::encode(character.code_point); code == 0) {
        good = builder_.add_character(group, character, line) && good;
      } else {
        good = builder_.add_cell(group, cell_of(code), line, character.column) && good;
      }
    }
    return good;
  }

  // An entry's characters, before its colon, which may stand alone or at either end of a token;
  // the tokens of its syllables, after it, go to syllable_tokens_. Nothing, after an error, when
  // there is no colon.
  std::optional<Token> headword_of(const std::vector<Token>& tokens, int line) {
    Token headword = tokens[0];
    auto rest = std::span(tokens).subspan(1);
    // A token that starts with a colon joins the characters before it: the two tokens lie side
    // by side.
    if (std::none_of(headword.begin(), headword.end(), is_colon) && !rest.empty() &&
        is_colon(rest[0][0])) {
      headword = Token(headword.data(), headword.size() + rest[0].size());
      rest = rest.subspan(1);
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
    syllable_tokens_.clear();
    if (colon + 1 != headword.end())
      syllable_tokens_.push_back(Token(colon + 1, headword.end()));
    syllable_tokens_.insert(syllable_tokens_.end(), rest.begin(), rest.end());
    return headword.first(static_cast<std::size_t>(colon - headword.begin()));
  }

  // A line that starts with a character: an entry, "阿: a24" or "阿爸: a24 ba24".
  void parse_entry(const std::vector<Token>& tokens, int line) {
    const int first_column = tokens[0][0].column;
    std::optional<Token> split = headword_of(tokens, line);
    if (!split)
      return;
    const Token headword = *split;
    const std::vector<Token>& syllable_tokens = syllable_tokens_;
    if (headword.empty())
      return error(line, first_column, "an entry starts with its characters, before the colon");
    bool good = written_characters(headword, line, "an entry's");
    std::vector<std::string> syllables;
    syllables.reserve(syllable_tokens.size());
    for (Token token : syllable_tokens) {
      if (std::optional<std::string> syllable = syllable_of(token, line, Where::entry))
        syllables.push_back(*syllable);
      else
        good = false;
    }
    if (!good)
      return;
    if (syllables.empty())
      return error(line, headword.back().column + 1, "no syllable after the colon");
    if (headword.size() == 1)
      return builder_.add_readings(headword[0], syllables, line);
    if (syllables.size() != headword.size())
      return error(line, syllable_tokens[0][0].column,
                   text_of(headword) + " has " +
                       counted(static_cast<int>(headword.size()), "character") + " and " +
                       counted(static_cast<int>(syllables.size()), "syllable") +
                       "; a word takes one syllable for each of its characters");
    builder_.add_word(headword, std::move(syllables), line);
  }

  std::string_view file_;
  Report& report_;
  long long errors_before_ = report_.errors();
  SourceBuilder builder_;
  // The line being read, taken apart; an entry's syllables' tokens. Each keeps its room for the
  // next line.
  LineTokens split_;
  std::vector<Token> syllable_tokens_;
};

} // namespace

std::optional<DictionarySource> parse_source(std::string_view bytes, std::string_view file,
                                             bool allow_duplicates, SourceLimits limits,
                                             Report& report) {
  return SourceParser(file, allow_duplicates, limits, report).parse(bytes);
}

} // namespace kit
