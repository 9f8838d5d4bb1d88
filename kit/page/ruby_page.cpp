// The page's markup, laid out as a primer prints one. A character with readings is a <ruby>
// whose <rt> holds its first reading; a word is one <ruby> of its characters, each with its own
// <rt>, which never breaks across lines; the other readings of a character never widen it: they
// are its title, shown on hover and focus, and a key after its paragraph lists them, which
// print keeps. A Han character without a reading is marked with a dotted underline; other
// characters and blanks stand as they are, but punctuation keeps to the box beside it, so that
// what closes never starts a line and what opens never ends one; where asked, a reading chosen from
// several by their order or surroundings is marked doubtful, its ruby of the class doubt. The
// markup is as short as HTML lets it be, since a page is many times its text: every browser that
// reads the page has ruby, so there are no parentheses for one that has not, and a class name is
// one letter, unquoted.
#include "page/ruby_page.h"

#include "system/report.h"
#include "text/characters.h"
#include "text/punctuation.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <span>

namespace kit {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kHead =
    "<!DOCTYPE html>\n"
    "<html lang=\"zh-Hant\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";

// The style, around the page's fonts (kPageFonts). Printed, it is a handout: A4, as schools
// print, whatever the printer's default, with margins to hold it by, and no paragraph split from
// itself or from its key across pages.
constexpr std::string_view kStyleStart =
    "<style>\n"
    "body { margin: 1.5rem auto; max-width: 42rem; padding: 0 1rem; color: #222; background: #fff;"
    " font-family: ";
constexpr std::string_view kStyle =
    "serif; font-size: 1.5rem; line-height: 2.4; }\n"
    "h1, .n, .k, footer { font-family: system-ui, sans-serif; font-weight: normal; color: #555;"
    " line-height: 1.4; }\n"
    "h1 { font-size: 1rem; }\n"
    ".n { font-size: .8rem; margin: 0 0 1rem; }\n"
    "p { margin: 0 0 .5rem; }\n"
    "ruby { ruby-position: over; margin: 0 .05em; }\n"
    "ruby.b { ruby-position: under; margin: 0; }\n"
    ".w { display: inline-block; }\n"
    "rt { font-family: system-ui, sans-serif; font-size: .5em; color: #333; padding: 0 .2em; }\n"
    "ruby[title] { text-decoration: underline dotted #999; text-underline-offset: .3em; }\n"
    ".k { font-size: .7rem; margin: -.4rem 0 .6rem; }\n"
    ".u { text-decoration: underline dotted #b33; text-underline-offset: .3em; }\n"
    "footer { font-size: .8rem; color: #666; line-height: 1.5; border-top: 1px solid #ddd;"
    " margin-top: 2rem; padding-top: .5rem; }\n"
    "@page { size: A4 portrait; margin: 20mm 18mm; }\n"
    "@media print { body { max-width: none; margin: 0; padding: 0; font-size: 14pt; color: #000; }"
    " rt, .k { color: #000; } p, .k { break-inside: avoid; } .k { break-before: avoid; } }\n";
// A doubtful reading is set apart by its line and its slant, which print keeps without colour.
constexpr std::string_view kDoubtfulStyle =
    "ruby.doubt rt { color: #b33; font-style: italic; border-bottom: 1px dashed #b33; }\n";
constexpr std::string_view kStyleEnd = "</style>\n";

// The bytes that HTML text or an attribute's value holds escaped.
constexpr std::array<bool, 256> kEscaped = [] {
  std::array<bool, 256> escaped{};
  for (unsigned char c : {'&', '<', '>', '"'})
    escaped[c] = true;
  return escaped;
}();

// The text from its first byte to escape on, which most of a page's text lacks.
[[gnu::noinline]] void append_escaped_from(Markup& out, std::string_view text,
                                           std::size_t special) {
  for (;;) {
    out += std::string_view(text.data(), special);
    if (special == text.size())
      return;
    switch (text[special]) {
      case '&':
        out += "&amp;"sv;
        break;
      case '<':
        out += "&lt;"sv;
        break;
      case '>':
        out += "&gt;"sv;
        break;
      default:
        out += "&quot;"sv;
    }
    text.remove_prefix(special + 1);
    special = 0;
    while (special < text.size() && !kEscaped[static_cast<unsigned char>(text[special])])
      ++special;
  }
}

// Inline where it is called, a syllable at a time: a call of its own would cost more than the
// look at its few bytes.
[[gnu::always_inline]] inline void append_escaped(Markup& out, std::string_view text) {
  std::size_t special = 0;
  while (special < text.size() && !kEscaped[static_cast<unsigned char>(text[special])])
    ++special;
  if (special == text.size())
    out += text;
  else
    append_escaped_from(out, text, special);
}

// A character as the text shows it, with its marks, which are never ASCII: only an ASCII
// character may need escaping.
[[gnu::always_inline]] inline void append_shown(Markup& out, const AnnotatedCharacter& character) {
  const char32_t c = character.character == 0 ? kUnknownCharacter : character.character;
  if (c < 0x80) {
    const char byte = static_cast<char>(c);
    append_escaped(out, std::string_view(&byte, 1));
  } else {
    out.append_encoded(c);
  }
  if (!character.marks.empty())
    out += character.marks;
}

// Where a file name stands: in the title, which holds text only, or in the page's text.
enum class NameIn { title, heading };

// A file name, isolated from the text around it, so that a name in a right-to-left script or
// with a reordering control cannot turn the words after it around. A broken character (bytes that
// are not UTF-8), a control character and a reordering control are each shown as one unknown
// character, so that the page stays UTF-8 and holds what a page may.
void append_name(Markup& out, std::string_view name, NameIn where) {
  out += where == NameIn::title ? "\u2068" : "<bdi>"; // first strong isolate
  for (std::size_t at = 0; at < name.size();) {
    utf8::Decoded decoded = utf8::decode(name, at);
    if (decoded.valid && !is_control(decoded.code_point) &&
        !is_bidirectional_control(decoded.code_point))
      append_escaped(out, name.substr(at, decoded.length));
    else
      out.append_encoded(kUnknownCharacter);
    at += decoded.length;
  }
  out += where == NameIn::title ? "\u2069" : "</bdi>"; // pop directional isolate
}

// A character's readings after its first, blank-separated.
void append_other_readings(Markup& out, const AnnotatedCharacter& character) {
  for (std::size_t i = 1; i < character.readings.size(); ++i) {
    if (i > 1)
      out += ' ';
    append_escaped(out, character.readings[i]);
  }
}

// A ruby's start: where its characters have other readings, they are its title, in the
// characters' order, and it takes focus so that a keyboard shows them too.
[[gnu::always_inline]] inline void open_ruby(Markup& out, std::span<const AnnotatedCharacter> of,
                                             bool doubtful = false) {
  out += doubtful ? "<ruby class=doubt"sv : "<ruby"sv;
  bool titled = false;
  for (const AnnotatedCharacter& character : of) {
    if (character.readings.size() < 2)
      continue;
    out += titled ? " "sv : " tabindex=0 title=\""sv;
    append_other_readings(out, character);
    titled = true;
  }
  if (titled)
    out += '"';
  out += '>';
}

[[gnu::always_inline]] inline void append_base(Markup& out, const AnnotatedCharacter& character) {
  append_shown(out, character);
  out += "<rt>"sv;
  append_escaped(out, character.readings[0]);
  out += "</rt>"sv;
}

// Punctuation keeps to the box beside it, what opens to the box after it and what closes to the
// box before it: a browser may break a line between a box and the text next to it, where the
// text itself may not break.
struct Beside {
  std::span<const AnnotatedCharacter> opening;
  std::span<const AnnotatedCharacter> closing;
};

// Where a box draws nothing over it, punctuation stands inside, which costs no markup: a word's
// span holds it, and a ruby holds what closes as a base of its own, without a reading. Elsewhere
// a word joiner, which a browser never breaks beside, holds it to the box: before a ruby, and
// after one with a title, whose hover, focus and mark are its character's alone.
constexpr std::string_view kWordJoiner = "\u2060";

void append_punctuation(Markup& out, std::span<const AnnotatedCharacter> punctuation) {
  for (const AnnotatedCharacter& character : punctuation)
    append_shown(out, character);
}

// A word's characters share one <ruby>, each with its own syllable, one box on its line, which
// the line breaks before or after, never inside; its title is the other readings of all its
// characters, so that a word read two ways shows the second whole.
void append_word(Markup& out, std::span<const AnnotatedCharacter> word, Beside beside) {
  // The box is a span around the ruby: a ruby of a display of its own sets no reading above its
  // character.
  out += "<span class=w>"sv;
  append_punctuation(out, beside.opening);
  open_ruby(out, word);
  for (const AnnotatedCharacter& character : word)
    append_base(out, character);
  out += "</ruby>"sv;
  append_punctuation(out, beside.closing);
  out += "</span>"sv;
}

// A character with readings, and the punctuation that closes after it.
void append_ruby(Markup& out, const AnnotatedCharacter& character,
                 std::span<const AnnotatedCharacter> closing, bool mark_doubtful) {
  open_ruby(out, std::span(&character, 1), mark_doubtful && is_doubtful(character));
  append_base(out, character);
  const bool titled = character.readings.size() > 1;
  if (!titled)
    append_punctuation(out, closing);
  out += "</ruby>"sv;
  if (titled && !closing.empty()) {
    out += kWordJoiner;
    append_punctuation(out, closing);
  }
}

void append_character(Markup& out, const AnnotatedCharacter& character, bool mark_doubtful) {
  if (!character.readings.empty()) {
    append_ruby(out, character, {}, mark_doubtful);
  } else if (character.looked_up && is_han(character.character)) {
    out += "<span class=u title=\"no reading in the dictionary\">";
    append_shown(out, character);
    out += "</span>"sv;
  } else {
    append_shown(out, character);
  }
}

// Adds to the key of a paragraph each character of a piece of its line with other readings, once;
// `keyed` is room that the next paragraph's key reuses.
void add_to_key(const AnnotatedLine& line, std::vector<AnnotatedCharacter>& keyed) {
  for (const AnnotatedCharacter& character : line) {
    if (character.readings.size() < 2)
      continue;
    if (std::none_of(keyed.begin(), keyed.end(), [&](const AnnotatedCharacter& seen) {
          return seen.character == character.character && seen.marks == character.marks &&
                 seen.readings == character.readings;
        }))
      keyed.push_back(character);
  }
}

void append_key(Markup& out, const std::vector<AnnotatedCharacter>& keyed) {
  if (keyed.empty())
    return;
  out += "<div class=k>"sv;
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    if (i > 0)
      out += " \u00B7 "sv;
    append_shown(out, keyed[i]);
    out += ' ';
    append_other_readings(out, keyed[i]);
  }
  out += "</div>\n"sv;
}

// With a second source's readings below, each character is a ruby below of its own around what
// it is without them (a browser sets one ruby's annotations on one side); a word is then one box
// of its characters. What closes after a ruby below is a base of its own, as after a ruby above.
void append_with_below(Markup& out, const AnnotatedCharacter& character, bool mark_doubtful,
                       std::span<const AnnotatedCharacter> closing = {}) {
  if (character.below.empty()) {
    if (character.readings.empty())
      return append_character(out, character, mark_doubtful);
    return append_ruby(out, character, closing, mark_doubtful);
  }
  out += "<ruby class=b>"sv;
  append_character(out, character, mark_doubtful);
  out += "<rt>"sv;
  append_escaped(out, character.below);
  out += "</rt>"sv;
  append_punctuation(out, closing);
  out += "</ruby>"sv;
}

// Punctuation that keeps to the box beside it: it has no reading of its own and nothing below.
bool opens(const AnnotatedCharacter& character) {
  return character.readings.empty() && character.below.empty() &&
         is_opening_punctuation(character.character);
}
bool closes(const AnnotatedCharacter& character) {
  return character.readings.empty() && character.below.empty() &&
         is_closing_punctuation(character.character);
}

// Whether the piece that starts with a character is a box on its line: a word, a ruby, or a
// character with a reading below.
bool is_box(const AnnotatedCharacter& first, bool with_below) {
  return first.word_length > 0 || !first.readings.empty() || (with_below && !first.below.empty());
}

// What the page writes as one: a box, [first, end), with what opens before it from `start` and
// what closes after it up to `last`; or a character of its own at `start`.
struct Unit {
  std::size_t start, first, end, last;
  bool box;
};

Unit unit_at(std::span<const AnnotatedCharacter> line, std::size_t start, bool with_below) {
  std::size_t first = start;
  while (first < line.size() && opens(line[first]))
    ++first;
  if (first == line.size() || !is_box(line[first], with_below))
    return {start, start, start + 1, start + 1, false};
  const std::size_t end = std::min(first + piece_length(line[first]), line.size());
  std::size_t last = end;
  while (last < line.size() && closes(line[last]))
    ++last;
  return {start, first, end, last, true};
}

// Where the end of a piece of a line starts that the next piece may add to: its last box with
// what closes after it, or what opens at its end; the piece's size where there is none.
std::size_t open_end(std::span<const AnnotatedCharacter> piece, bool with_below) {
  std::size_t from = piece.size();
  bool opening = false; // what stands from `from` on opens
  for (std::size_t i = 0; i < piece.size();) {
    const Unit unit = unit_at(piece, i, with_below);
    if (unit.box) {
      from = i;
      opening = false;
    } else if (opens(piece[i])) {
      from = opening ? from : i;
      opening = true;
    } else {
      from = piece.size();
      opening = false;
    }
    i = unit.last;
  }
  return from;
}

// A line's characters, or a piece of them: whole words, each box with the punctuation beside it.
void append_characters(Markup& out, std::span<const AnnotatedCharacter> line, bool with_below,
                       bool mark_doubtful) {
  for (std::size_t i = 0; i < line.size();) {
    const Unit unit = unit_at(line, i, with_below);
    i = unit.last;
    if (!unit.box) {
      append_character(out, line[unit.start], mark_doubtful);
      continue;
    }
    const Beside beside{line.subspan(unit.start, unit.first - unit.start),
                        line.subspan(unit.end, unit.last - unit.end)};
    const std::span<const AnnotatedCharacter> piece =
        line.subspan(unit.first, unit.end - unit.first);
    // With readings below, a word's characters are each a ruby of their own in a span.
    if (with_below && piece.size() > 1) {
      out += "<span class=w>"sv;
      append_punctuation(out, beside.opening);
      for (const AnnotatedCharacter& character : piece)
        append_with_below(out, character, mark_doubtful);
      append_punctuation(out, beside.closing);
      out += "</span>"sv;
      continue;
    }
    if (!with_below && piece[0].word_length > 0) {
      append_word(out, piece, beside);
      continue;
    }
    if (!beside.opening.empty()) {
      append_punctuation(out, beside.opening);
      out += kWordJoiner;
    }
    append_with_below(out, piece[0], mark_doubtful, beside.closing);
  }
}

std::string accent_named_on_the_page(const std::optional<Accent>& accent) {
  if (!accent)
    return "";
  std::string name(accent_name(*accent));
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return ", " + name + " (" + std::string(accent_chinese_name(*accent)) + ")";
}

// What the page is, as its title and its heading say it: the text, the source with its accent,
// and the second source with its accent, where there is one.
void append_what_the_page_is(Markup& out, const std::optional<Accent>& accent,
                             const RubySources& sources, NameIn where) {
  const bool title = where == NameIn::title;
  append_name(out, sources.text, where);
  out += title ? " \u2014 Hakka readings of " : ", with the Hakka readings of ";
  append_name(out, sources.dictionary, where);
  out += accent_named_on_the_page(accent);
  if (sources.also.empty())
    return;
  out += title ? " and " : " and, below, of ";
  append_name(out, sources.also, where);
  out += accent_named_on_the_page(sources.also_accent);
}

// The count above the text, with the room it takes whatever the counts: the spaces after it are
// nothing a browser shows. The doubtful readings are counted where they are marked.
std::string count_line(long long without, long long looked_up, const long long* doubtful) {
  const std::size_t room = doubtful == nullptr ? 128 : 256;
  std::string line = "<p class=n>" + std::to_string(without) + " of the " +
                     std::to_string(looked_up) + " Han characters without a reading";
  if (doubtful != nullptr)
    line += "; " + counted(*doubtful, "reading") +
            " chosen from several by their order or surroundings, marked to check";
  line += "</p>";
  line.append(room - line.size(), ' ');
  return line + "\n";
}

} // namespace

RubyPageWriter::RubyPageWriter(ByteOutput& out, const RubySources& sources, Doubtful doubtful)
    : out_(out), sources_(sources), mark_doubtful_(doubtful == Doubtful::marked) {
  pending_ += kHead;
  pending_ += "<title>";
  append_what_the_page_is(pending_, sources.accent, sources, NameIn::title);
  pending_ += "</title>\n";
  pending_ += kStyleStart;
  for (std::string_view font : kPageFonts)
    pending_ += "\"" + std::string(font) + "\", ";
  pending_ += kStyle;
  if (mark_doubtful_)
    pending_ += kDoubtfulStyle;
  pending_ += kStyleEnd;
  pending_ += "</head>\n<body>\n<h1>";
  append_what_the_page_is(pending_, sources.accent, sources, NameIn::heading);
  pending_ += "</h1>\n";
  count_at_ = out_.written() + pending_.size();
  pending_ += count_line(0, 0, mark_doubtful_ ? &doubtful_ : nullptr);
  pending_ += "<main>\n";
}

void RubyPageWriter::write_line(const AnnotatedLine& line) {
  for (const AnnotatedCharacter& character : line) {
    doubtful_ += is_doubtful(character);
    if (!character.looked_up || !is_han(character.character))
      continue;
    ++looked_up_;
    without_ += character.readings.empty();
  }
  // An empty line keeps its height with a line break: an empty paragraph would collapse.
  if (!in_paragraph_)
    pending_ += line.empty() && !line.continues ? "<p><br>"sv : "<p>"sv;
  // The end of a piece that the next may add to waits for it, so that the pieces of a line make
  // the page that the whole line makes.
  const bool with_below = !sources_.also.empty();
  const bool joined = !held_.empty();
  std::span<const AnnotatedCharacter> piece(line);
  if (joined) {
    held_.insert(held_.end(), line.begin(), line.end());
    piece = held_;
  }
  const std::size_t written = line.continues ? open_end(piece, with_below) : piece.size();
  append_characters(pending_, piece.first(written), with_below, mark_doubtful_);
  if (joined)
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(written));
  else
    held_.assign(line.begin() + static_cast<std::ptrdiff_t>(written), line.end());
  add_to_key(line, keyed_);
  in_paragraph_ = line.continues;
  if (!in_paragraph_) {
    pending_ += "</p>\n"sv;
    append_key(pending_, keyed_);
    keyed_.clear();
  }
  if (pending_.size() >= 1 << 16)
    flush();
}

void RubyPageWriter::flush() {
  out_.write(pending_.bytes());
  pending_.clear();
}

void RubyPageWriter::finish() {
  Markup& out = pending_;
  out += "</main>\n<footer>The readings of "sv;
  append_name(out, sources_.dictionary, NameIn::heading);
  for (std::size_t i = 0; i < sources_.added.size(); ++i) {
    out += i == 0 ? ", with " : i + 1 == sources_.added.size() ? " and " : ", ";
    append_name(out, sources_.added[i], NameIn::heading);
  }
  if (!sources_.added.empty())
    out += " on top"sv;
  if (!sources_.also.empty()) {
    out += " above the characters, and of "sv;
    append_name(out, sources_.also, NameIn::heading);
    out += accent_named_on_the_page(sources_.also_accent);
    out += " below them"sv;
  }
  out += ". Each reading stands above its character; a character's other readings are its "
         "title (hover or focus on it) and follow its paragraph in small type. A dotted line "
         "marks a character the dictionary has no reading for."sv;
  if (mark_doubtful_)
    out += " A reading in italics over a dashed line was chosen from several by their order or "
           "the character's surroundings, not by a word: check it first."sv;
  out += "</footer>\n</body>\n</html>\n"sv;
  flush();
  out_.write_over(count_at_,
                  count_line(without_, looked_up_, mark_doubtful_ ? &doubtful_ : nullptr));
}

std::string ruby_page(const AnnotatedText& text, RubySources sources, Doubtful doubtful) {
  sources.accent = text.accent;
  StringOutput out;
  RubyPageWriter page(out, sources, doubtful);
  for (const AnnotatedLine& line : text.lines)
    page.write_line(line);
  page.finish();
  return std::move(out.bytes());
}

} // namespace kit
