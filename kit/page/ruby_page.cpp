// The page's markup, laid out as a primer prints one. A character with readings is a <ruby>
// whose <rt> holds its first reading; a word is one <ruby> of its characters, each with its own
// <rt>, which never breaks across lines; the other readings of a character never widen it: they
// are its title, shown on hover and focus, and a key after its paragraph lists them, which
// print keeps; its colour marks it, where nothing else is drawn (a line under it would cross the
// readings below). A Han character without a reading is marked with a dotted line over it, where
// no reading stands; other characters and blanks stand as they are, but punctuation keeps to the
// box beside it, so that what closes never starts a line and what opens never ends one; where
// asked, a reading chosen from several by their order or surroundings is marked doubtful, its ruby
// of the class doubt. The markup is as short as HTML lets it be, since a page is many times its
// text: every browser that reads the page has ruby, so there are no parentheses for one that has
// not, a class name is one letter, unquoted, as is a title of one syllable, a word's box is a
// span of no class, and the end tags that HTML implies (an <rt>'s before its </ruby>, a
// paragraph's before the next, the key being one) are left out.
#include "page/ruby_page.h"

#include "messages/report.h"
#include "text/characters.h"
#include "text/punctuation.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <span>

namespace kit {

// The page's own words in its language.
struct Labels {
  std::string_view title_after;   // after the text's name in the title
  std::string_view readings_of;   // before the dictionary's name
  std::string_view added_first;   // before the first source added on top
  std::string_view added_between; // between two of them
  std::string_view added_last;    // before the last of several
  std::string_view added_after;   // after them
  std::string_view accent_before; // around the accent's name
  std::string_view accent_after;
  std::string_view below_of; // before the second source's name
  std::string_view count_of; // the count: COUNT_OF looked up COUNT_AMONG without COUNT_END
  std::string_view count_among;
  std::string_view count_end;
  std::string_view doubtful_count; // after the doubtful readings' number
  std::string_view no_reading;     // the title of a character without one
  std::string_view key;            // before a paragraph's key
  std::string_view key_cited;      // the same, where it holds citation tones too
  std::string_view source;         // before a source's name in the footer
  std::string_view licence;        // before its licence
  std::string_view source_end;
  std::string_view titled; // what the colour of a ruby with a title means
  std::string_view titled_cited;
  std::string_view unread;   // what the line over a character without a reading means
  std::string_view doubtful; // what a doubtful reading looks like
};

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
    "h1, .s, .n, .k, footer { font-family: system-ui, sans-serif; font-weight: normal; color: #555;"
    " line-height: 1.4; }\n"
    "h1 { font-size: 1.3rem; color: #222; margin: 0 0 .3rem; }\n"
    ".s, .n { font-size: .8rem; margin: 0 0 .3rem; }\n"
    ".n { margin-bottom: 1rem; }\n"
    "p { margin: 0 0 .5rem; }\n"
    "ruby { ruby-position: over; margin: 0 .05em; }\n"
    "ruby.b { ruby-position: under; margin: 0; }\n"
    "main span:not(.u) { display: inline-block; }\n"
    "rt { font-family: system-ui, sans-serif; font-size: .5em; color: #333; padding: 0 .2em; }\n"
    "ruby[title] { color: #1c5aa6; }\n"
    ".k { font-size: .7rem; margin: -.4rem 0 .6rem; }\n"
    ".u { color: #b33; text-decoration: overline dotted #b33; }\n"
    ".l, footer { font-family: system-ui, sans-serif; font-size: .8rem; color: #555;"
    " line-height: 1.5; }\n"
    ".l { border-top: 1px solid #ddd; margin-top: 2rem; padding-top: .5rem; }\n"
    ".l p, footer p { margin: 0 0 .3rem; }\n"
    "footer { color: #666; border-top: 1px solid #ddd; margin-top: 1rem; padding-top: .5rem; }\n"
    "@page { size: A4 portrait; margin: 20mm 18mm; }\n"
    "@media print { body { max-width: none; margin: 0; padding: 0; font-size: 14pt; color: #000; }"
    " rt, .k { color: #000; } p, .k { break-inside: avoid; } .k { break-before: avoid; } }\n";
// A doubtful reading is set apart by its line and its slant, which print keeps without colour.
constexpr std::string_view kDoubtfulStyle =
    "ruby.doubt rt { color: #b33; font-style: italic; border-bottom: 1px dashed #b33; }\n";
constexpr std::string_view kStyleEnd = "</style>\n";

constexpr Labels kChinese = {
    .title_after = "\u3000客家話讀音",
    .readings_of = "讀音：",
    .added_first = "，加上",
    .added_between = "、",
    .added_last = "、",
    .added_after = "",
    .accent_before = "（",
    .accent_after = "）",
    .below_of = "；下方：",
    .count_of = "共 ",
    .count_among = " 個漢字，",
    .count_end = " 個沒有讀音",
    .doubtful_count = " 個讀音是從幾個讀音中依順序或上下文選出的，已標出，請先核對",
    .no_reading = "沒有讀音",
    .key = "其他讀音：",
    .key_cited = "本調、其他讀音：",
    .source = "資料來源：",
    .licence = "，授權：",
    .source_end = "",
    .titled = "藍色的字另有讀音：游標移到字上或按 Tab 鍵可看，段落下的小字也列出。",
    .titled_cited = "藍色的字另有讀音或本調：游標移到字上或按 Tab 鍵可看，段落下的小字也列出。",
    .unread = "上有紅色點線的漢字，字典裡沒有讀音。",
    .doubtful =
        "斜體、下有虛線的讀音，是從幾個讀音中依順序或上下文選出的，不是由詞定的：請先核對。",
};

constexpr Labels kEnglish = {
    .title_after = " \u2014 Hakka readings",
    .readings_of = "Hakka readings of ",
    .added_first = ", with ",
    .added_between = ", ",
    .added_last = " and ",
    .added_after = " on top",
    .accent_before = ", ",
    .accent_after = "",
    .below_of = "; below, of ",
    .count_of = "",
    .count_among = " of the ",
    .count_end = " Han characters without a reading",
    .doubtful_count = " chosen from several by their order or surroundings, marked to check",
    .no_reading = "no reading in the dictionary",
    .key = "Other readings: ",
    .key_cited = "Citation tones, other readings: ",
    .source = "Source: ",
    .licence = ", licence: ",
    .source_end = "",
    .titled = "A character in blue has other readings: hover over it or focus it (Tab) to see "
              "them; they follow its paragraph in small type too.",
    .titled_cited = "A character in blue has other readings or a citation tone: hover over it or "
                    "focus it (Tab) to see them; they follow its paragraph in small type too.",
    .unread = "A red dotted line over a Han character marks one the dictionary has no reading "
              "for.",
    .doubtful = "A reading in italics over a dashed line was chosen from several by their order "
                "or the character's surroundings, not by a word: check it first.",
};

const Labels& labels_in(PageLanguage language) {
  return language == PageLanguage::chinese ? kChinese : kEnglish;
}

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

// Where a name stands: in the title, which holds text only, or in the page's text.
enum class NameIn { title, heading };

// Text from outside (a title, a source's origin): a broken character (bytes that are not UTF-8),
// a control character and a reordering control are each shown as one unknown character, so that
// the page stays UTF-8 and holds what a page may.
void append_outside_text(Markup& out, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    utf8::Decoded decoded = utf8::decode(text, at);
    if (decoded.valid && !is_control(decoded.code_point) &&
        !is_bidirectional_control(decoded.code_point))
      append_escaped(out, text.substr(at, decoded.length));
    else
      out.append_encoded(kUnknownCharacter);
    at += decoded.length;
  }
}

// A file name, isolated from the text around it, so that a name in a right-to-left script or
// with a reordering control cannot turn the words after it around.
void append_name(Markup& out, std::string_view name, NameIn where) {
  out += where == NameIn::title ? "\u2068" : "<bdi>"; // first strong isolate
  append_outside_text(out, name);
  out += where == NameIn::title ? "\u2069" : "</bdi>"; // pop directional isolate
}

// A source as the page names it: by where its readings come from, or by its file's name.
void append_source_name(Markup& out, const SourceOrigin& source, NameIn where) {
  if (source.origin.empty())
    append_name(out, source.file, where);
  else
    append_outside_text(out, source.origin);
}

// A character's readings after its first, blank-separated.
void append_other_readings(Markup& out, const AnnotatedCharacter& character) {
  for (std::size_t i = 1; i < character.readings.size(); ++i) {
    if (i > 1)
      out += ' ';
    append_escaped(out, character.readings[i]);
  }
}

// What a character's title and key entry hold: its citation tone, then its other readings.
bool has_title(const AnnotatedCharacter& character) {
  return character.readings.size() > 1 || !character.citation.empty();
}

void append_title_of(Markup& out, const AnnotatedCharacter& character) {
  if (!character.citation.empty()) {
    append_escaped(out, character.citation);
    if (character.readings.size() > 1)
      out += ' ';
  }
  append_other_readings(out, character);
}

// Whether an attribute's value may stand unquoted: one syllable, without a blank or a byte that
// would end or mistake it.
bool unquotable(std::string_view value) {
  return !value.empty() && value.find_first_of(" \t\n\f\r\"'=<>`&") == std::string_view::npos;
}

// A ruby's start: where its characters have other readings (or citation tones), they are its
// title, in the characters' order, and it takes focus so that a keyboard shows them too.
[[gnu::always_inline]] inline void open_ruby(Markup& out, std::span<const AnnotatedCharacter> of,
                                             bool doubtful = false) {
  out += doubtful ? "<ruby class=doubt"sv : "<ruby"sv;
  const AnnotatedCharacter* titled = nullptr;
  int entries = 0;
  for (const AnnotatedCharacter& character : of) {
    if (!has_title(character))
      continue;
    titled = titled == nullptr ? &character : titled;
    entries += static_cast<int>(character.readings.size()) - 1 + !character.citation.empty();
  }
  if (titled == nullptr) {
    out += '>';
    return;
  }
  if (entries == 1) {
    const std::string_view value =
        titled->citation.empty() ? titled->readings[1] : titled->citation;
    if (unquotable(value)) {
      out += " tabindex=0 title="sv;
      out += value;
      out += '>';
      return;
    }
  }
  out += " tabindex=0 title=\""sv;
  bool first = true;
  for (const AnnotatedCharacter& character : of) {
    if (!has_title(character))
      continue;
    if (!first)
      out += ' ';
    append_title_of(out, character);
    first = false;
  }
  out += "\">"sv;
}

// A character and its reading; the <rt>'s end is the next one's start, or the ruby's end, where
// HTML implies it.
[[gnu::always_inline]] inline void append_base(Markup& out, const AnnotatedCharacter& character) {
  append_shown(out, character);
  out += "<rt>"sv;
  append_escaped(out, character.readings[0]);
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
  out += "<span>"sv;
  append_punctuation(out, beside.opening);
  open_ruby(out, word);
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (i > 0)
      out += "</rt>"sv;
    append_base(out, word[i]);
  }
  out += "</ruby>"sv;
  append_punctuation(out, beside.closing);
  out += "</span>"sv;
}

// A character with readings, and the punctuation that closes after it.
void append_ruby(Markup& out, const AnnotatedCharacter& character,
                 std::span<const AnnotatedCharacter> closing, bool mark_doubtful) {
  open_ruby(out, std::span(&character, 1), mark_doubtful && is_doubtful(character));
  append_base(out, character);
  const bool titled = has_title(character);
  if (!titled && !closing.empty()) {
    out += "</rt>"sv;
    append_punctuation(out, closing);
  }
  out += "</ruby>"sv;
  if (titled && !closing.empty()) {
    out += kWordJoiner;
    append_punctuation(out, closing);
  }
}

void append_character(Markup& out, const AnnotatedCharacter& character, bool mark_doubtful,
                      const Labels& labels) {
  if (!character.readings.empty()) {
    append_ruby(out, character, {}, mark_doubtful);
  } else if (character.looked_up && is_han(character.character)) {
    out += "<span class=u title=\""sv;
    out += labels.no_reading;
    out += "\">"sv;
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
    if (!has_title(character))
      continue;
    if (std::none_of(keyed.begin(), keyed.end(), [&](const AnnotatedCharacter& seen) {
          return seen.character == character.character && seen.marks == character.marks &&
                 seen.readings == character.readings && seen.citation == character.citation;
        }))
      keyed.push_back(character);
  }
}

void append_key(Markup& out, const std::vector<AnnotatedCharacter>& keyed) {
  if (keyed.empty())
    return;
  out += "<p class=k>"sv;
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    if (i > 0)
      out += " \u00B7 "sv;
    append_shown(out, keyed[i]);
    out += ' ';
    append_title_of(out, keyed[i]);
  }
  out += '\n';
}

// With a second source's readings below, each character is a ruby below of its own around what
// it is without them (a browser sets one ruby's annotations on one side); a word is then one box
// of its characters. What closes after a ruby below is a base of its own, as after a ruby above.
void append_with_below(Markup& out, const AnnotatedCharacter& character, bool mark_doubtful,
                       const Labels& labels, std::span<const AnnotatedCharacter> closing = {}) {
  if (character.below.empty()) {
    if (character.readings.empty())
      return append_character(out, character, mark_doubtful, labels);
    return append_ruby(out, character, closing, mark_doubtful);
  }
  out += "<ruby class=b>"sv;
  append_character(out, character, mark_doubtful, labels);
  // A reading below shows its citation tone on hover: the ruby's title is the reading above's.
  if (character.below_citation.empty()) {
    out += "<rt>"sv;
  } else if (unquotable(character.below_citation)) {
    out += "<rt title="sv;
    out += character.below_citation;
    out += '>';
  } else {
    out += "<rt title=\""sv;
    append_escaped(out, character.below_citation);
    out += "\">"sv;
  }
  append_escaped(out, character.below);
  if (!closing.empty()) {
    out += "</rt>"sv;
    append_punctuation(out, closing);
  }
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

// Whether a character outside words joins the run of those before it in one ruby: one with
// readings and nothing of its own to mark (a title, a doubt), without a reading below or opening
// punctuation before it. A line breaks between a ruby's pairs as between rubies, and a run is
// the commonest piece of a text outside words: one ruby for it is much shorter markup.
bool runs_on(const AnnotatedCharacter& character, bool opened, bool with_below,
             bool mark_doubtful) {
  return !with_below && !opened && character.word_length == 0 && !character.readings.empty() &&
         !has_title(character) && !(mark_doubtful && is_doubtful(character));
}

// A line's characters, or a piece of them: whole words, each box with the punctuation beside it.
// `in_run` tells whether a run's ruby is open, its last reading too, and is kept from one piece
// of a line to the next, so that the pieces write what the whole line does.
void append_characters(Markup& out, std::span<const AnnotatedCharacter> line, bool with_below,
                       bool mark_doubtful, const Labels& labels, bool& in_run) {
  for (std::size_t i = 0; i < line.size();) {
    const Unit unit = unit_at(line, i, with_below);
    i = unit.last;
    if (unit.box && unit.end - unit.first == 1 &&
        runs_on(line[unit.first], unit.first > unit.start, with_below, mark_doubtful)) {
      out += in_run ? "</rt>"sv : "<ruby>"sv;
      append_base(out, line[unit.first]);
      in_run = true;
      if (unit.last > unit.end) {
        out += "</rt>"sv;
        append_punctuation(out, line.subspan(unit.end, unit.last - unit.end));
        out += "</ruby>"sv;
        in_run = false;
      }
      continue;
    }
    if (in_run)
      out += "</ruby>"sv;
    in_run = false;
    if (!unit.box) {
      append_character(out, line[unit.start], mark_doubtful, labels);
      continue;
    }
    const Beside beside{line.subspan(unit.start, unit.first - unit.start),
                        line.subspan(unit.end, unit.last - unit.end)};
    const std::span<const AnnotatedCharacter> piece =
        line.subspan(unit.first, unit.end - unit.first);
    // With readings below, a word's characters are each a ruby of their own in a span.
    if (with_below && piece.size() > 1) {
      out += "<span>"sv;
      append_punctuation(out, beside.opening);
      for (const AnnotatedCharacter& character : piece)
        append_with_below(out, character, mark_doubtful, labels);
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
    append_with_below(out, piece[0], mark_doubtful, labels, beside.closing);
  }
}

// Where the readings come from, and their accents: the heading's line, and the title's end.
void append_sources(Markup& out, const RubySources& sources, const Labels& labels,
                    PageLanguage language, NameIn where) {
  auto accent = [&](const std::optional<Accent>& of) {
    if (!of)
      return;
    out += labels.accent_before;
    out += accent_on_the_page(*of, language);
    out += labels.accent_after;
  };
  out += labels.readings_of;
  const std::vector<SourceOrigin>& named = sources.dictionary;
  for (std::size_t i = 0; i < named.size(); ++i) {
    if (i > 0)
      out += i == 1                  ? labels.added_first
             : i + 1 == named.size() ? labels.added_last
                                     : labels.added_between;
    append_source_name(out, named[i], where);
  }
  if (named.size() > 1)
    out += labels.added_after;
  accent(sources.accent);
  if (!sources.also)
    return;
  out += labels.below_of;
  append_source_name(out, *sources.also, where);
  accent(sources.also_accent);
}

// The count above the text, with the room it takes whatever the counts: the spaces after it are
// nothing a browser shows. The doubtful readings are counted where they are marked.
std::string count_line(long long without, long long looked_up, const long long* doubtful,
                       const Labels& labels, std::string_view lang) {
  const std::size_t room = doubtful == nullptr ? 128 : 256;
  std::string line = "<p class=n" + std::string(lang) + ">" + std::string(labels.count_of);
  if (&labels == &kChinese)
    line += std::to_string(looked_up) + std::string(labels.count_among) + std::to_string(without);
  else
    line += std::to_string(without) + std::string(labels.count_among) + std::to_string(looked_up);
  line += labels.count_end;
  if (doubtful != nullptr)
    line += (&labels == &kChinese ? "；" + std::to_string(*doubtful)
                                  : "; " + counted(*doubtful, "reading")) +
            std::string(labels.doubtful_count);
  line += "</p>";
  line.append(room - line.size(), ' ');
  return line + "\n";
}

// The footer's line for each source, once: by where its readings come from and their licence.
void append_source_lines(Markup& out, const RubySources& sources, const Labels& labels) {
  std::vector<const SourceOrigin*> named;
  for (const SourceOrigin& source : sources.dictionary)
    named.push_back(&source);
  if (sources.also)
    named.push_back(&*sources.also);
  for (std::size_t i = 0; i < named.size(); ++i) {
    const SourceOrigin& source = *named[i];
    // Sources of one origin (two accents of one dictionary) are named once.
    if (!source.origin.empty() &&
        std::any_of(named.begin(), named.begin() + static_cast<std::ptrdiff_t>(i),
                    [&](const SourceOrigin* before) {
                      return before->origin == source.origin && before->licence == source.licence;
                    }))
      continue;
    out += "<p>"sv;
    out += labels.source;
    append_source_name(out, source, NameIn::heading);
    if (!source.licence.empty()) {
      out += labels.licence;
      append_outside_text(out, source.licence);
    }
    out += labels.source_end;
    out += '\n';
  }
}

} // namespace

RubyPageWriter::RubyPageWriter(ByteOutput& out, const RubySources& sources, const PageWords& words)
    : out_(out), sources_(sources), words_(words),
      mark_doubtful_(words.doubtful == Doubtful::marked), labels_(labels_in(words.language)),
      lang_(words.language == PageLanguage::chinese ? "" : " lang=en") {
  pending_ += kHead;
  pending_ += "<title>";
  if (words_.title.empty()) {
    append_name(pending_, sources.text, NameIn::title);
    pending_ += labels_.title_after;
  } else {
    append_outside_text(pending_, words_.title);
  }
  pending_ += "</title>\n";
  pending_ += kStyleStart;
  for (std::string_view font : kPageFonts)
    pending_ += "\"" + std::string(font) + "\", ";
  pending_ += kStyle;
  pending_ += ".k::before { content: \""sv;
  pending_ += words_.citations ? labels_.key_cited : labels_.key;
  pending_ += "\"; }\n"sv;
  if (mark_doubtful_)
    pending_ += kDoubtfulStyle;
  pending_ += kStyleEnd;
  pending_ += "</head>\n<body>\n<h1>";
  if (words_.title.empty())
    append_name(pending_, sources.text, NameIn::heading);
  else
    append_outside_text(pending_, words_.title);
  pending_ += "</h1>\n<p class=s";
  pending_ += lang_;
  pending_ += '>';
  append_sources(pending_, sources, labels_, words_.language, NameIn::heading);
  pending_ += "</p>\n";
  count_at_ = out_.written() + pending_.size();
  pending_ += count_line(0, 0, mark_doubtful_ ? &doubtful_ : nullptr, labels_, lang_);
  pending_ += "<main>\n";
}

void RubyPageWriter::write_line(const AnnotatedLine& line) {
  for (const AnnotatedCharacter& character : line) {
    doubtful_ += is_doubtful(character);
    titled_ = titled_ || has_title(character);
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
  const bool with_below = sources_.also.has_value();
  const bool joined = !held_.empty();
  std::span<const AnnotatedCharacter> piece(line);
  if (joined) {
    held_.insert(held_.end(), line.begin(), line.end());
    piece = held_;
  }
  const std::size_t written = line.continues ? open_end(piece, with_below) : piece.size();
  append_characters(pending_, piece.first(written), with_below, mark_doubtful_, labels_, in_run_);
  if (joined)
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(written));
  else
    held_.assign(line.begin() + static_cast<std::ptrdiff_t>(written), line.end());
  add_to_key(line, keyed_);
  in_paragraph_ = line.continues;
  if (!in_paragraph_) {
    if (in_run_)
      pending_ += "</ruby>"sv;
    in_run_ = false;
    pending_ += '\n';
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
  out += "</main>\n"sv;
  if (!words_.legend.empty()) {
    out += "<div class=l"sv;
    out += lang_;
    out += ">\n"sv;
    for (const std::string& line : words_.legend) {
      out += "<p>"sv;
      append_outside_text(out, line);
      out += '\n';
    }
    out += "</div>\n"sv;
  }
  out += "<footer"sv;
  out += lang_;
  out += ">\n"sv;
  append_source_lines(out, sources_, labels_);
  // Only what the page shows is explained.
  for (const auto& [shown, words] :
       {std::pair(titled_, words_.citations ? labels_.titled_cited : labels_.titled),
        std::pair(without_ > 0, labels_.unread),
        std::pair(mark_doubtful_ && doubtful_ > 0, labels_.doubtful)}) {
    if (!shown)
      continue;
    out += "<p>"sv;
    out += words;
    out += '\n';
  }
  out += "</footer>\n</body>\n</html>\n"sv;
  flush();
  out_.write_over(count_at_, count_line(without_, looked_up_, mark_doubtful_ ? &doubtful_ : nullptr,
                                        labels_, lang_));
}

} // namespace kit
