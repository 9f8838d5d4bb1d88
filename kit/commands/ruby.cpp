// tarnavelo-kit ruby: a text with each reading above its character, as an HTML page; looked up
// as the program looks it up (its dictionary and its text, or a UTF-8 text converted on the
// way), or in a dictionary source, words and all.
#include "commands/commands.h"
#include "dictionary/dictionary_file.h"
#include "hakka/tone_mark_file.h"
#include "lookup/lines_ahead.h"
#include "lookup/lookup.h"
#include "page/font_coverage.h"
#include "page/ruby_page.h"
#include "page/tone_styler.h"
#include "system/files.h"
#include "text/characters.h"
#include "text/text_conversion.h"
#include "text/utf8.h"

#include <memory>
#include <variant>

namespace kit {

namespace {

constexpr std::string_view kLanguageNames[] = {"zh", "en"};

constexpr Option kOptions[] = {
    {"-o", true},
    {"--from", true, kEncodingNames},
    {"--replace"},
    {.name = "--add", .takes_value = true, .repeatable = true, .input = true},
    {"--accent", true, kAccentNames},
    {"--marks"},
    {"--sandhi"},
    {.name = "--mark-table", .takes_value = true, .input = true},
    {.name = "--also", .takes_value = true, .input = true},
    {"--doubtful"},
    {"--title", true},
    {"--lang", true, kLanguageNames}};
constexpr std::string_view kRequired[] = {"-o"};

// The table of tone marks; nothing after its mistakes, each said, and that the page is not
// written.
std::optional<std::vector<ToneMark>> read_tone_mark_file(const std::string& path, Accent accent,
                                                         const std::string& output,
                                                         Report& report) {
  std::optional<std::string> bytes = read_file(path, report);
  if (!bytes)
    return std::nullopt;
  std::optional<std::vector<ToneMark>> marks = parse_tone_mark_file(*bytes, path, accent, report);
  if (!marks)
    report_nothing_written(report, path, output);
  return marks;
}

// How the readings are to be written, as the options and the source ask; nothing after a usage
// mistake, which is said.
std::optional<ToneStyle> tone_style(const Arguments& arguments, std::optional<Accent> accent,
                                    Report& report, bool& mistaken) {
  const bool marks = arguments.has("--marks") || arguments.has("--mark-table");
  if (!marks && !arguments.has("--sandhi"))
    return std::nullopt;
  if (!accent) {
    mistaken = true;
    usage_mistake(kRubyCommand, "tone marks and sandhi need the readings' accent: give --accent "
                                "NAME, or a source that names it (accent = NAME)");
    return std::nullopt;
  }
  ToneStyle style{*accent, arguments.has("--sandhi"), marks_of(*accent), marks};
  if (arguments.has("--mark-table")) {
    std::optional<std::vector<ToneMark>> table = read_tone_mark_file(
        arguments.value("--mark-table"), *accent, arguments.value("-o"), report);
    if (!table) {
      mistaken = true;
      return std::nullopt;
    }
    style.marks = std::move(*table);
  }
  return style;
}

// The style of the second source's readings: the same as the first's, in its own accent.
std::optional<ToneStyle> style_below(const AnnotatedLines& below, const std::string& source,
                                     const Arguments& arguments, Report& report) {
  if (!arguments.has("--marks") && !arguments.has("--sandhi"))
    return std::nullopt;
  if (!below.accent) {
    report.warning({source}, "the source names no accent (accent = NAME): its readings keep "
                             "their digits and no sandhi");
    return std::nullopt;
  }
  return ToneStyle{*below.accent, arguments.has("--sandhi"), marks_of(*below.accent),
                   arguments.has("--marks")};
}

// The characters of a text that a font must draw, each once, in the order the text has them.
class CharactersToDraw {
public:
  void add(const AnnotatedLine& line) {
    for (const AnnotatedCharacter& character : line) {
      char32_t c = character.character;
      if (c >= 0x80 && c < seen_.size() && c != kUnknownCharacter && c != kIdeographicSpace &&
          !seen_[c]) {
        seen_[c] = true;
        characters_.push_back(c);
      }
    }
  }

  // Says which of them no font that the page names draws, where the kit can tell, or that the
  // fonts could not be read.
  void warn_of_undrawn(FontCoverage& fonts, const std::string& text_file, Report& report) const {
    const FontAnswer answer = fonts.undrawn(characters_);
    if (const FontsUnread* unread = std::get_if<FontsUnread>(&answer)) {
      report.warning({}, "could not read the fonts: " + unread->why +
                             "; the page is written without knowing which characters they draw");
      return;
    }
    const std::vector<char32_t>* undrawn = std::get_if<std::vector<char32_t>>(&answer);
    if (undrawn == nullptr || undrawn->empty())
      return;
    report.warning({text_file},
                   counted(static_cast<long long>(undrawn->size()), "character") +
                       " that no font the page names draws, shown as boxes: " +
                       utf8::described_characters(*undrawn) +
                       "; install fonts-noto-cjk, fonts-cns11643-kai, fonts-hanazono or "
                       "fonts-babelstone-han");
  }

private:
  std::vector<char32_t> characters_;
  std::vector<bool> seen_ = std::vector<bool>(0x110000); // by code point
};

// The text's lines as the page shows them: each reading in its style, and the second source's
// first reading of each character below it.
class ShownLines final : public AnnotatedLines {
public:
  ShownLines(std::unique_ptr<AnnotatedLines> text, std::optional<ToneStyle> style,
             std::unique_ptr<AnnotatedLines> below, std::optional<ToneStyle> below_style)
      : text_(std::move(text)), below_(std::move(below)) {
    accent = text_->accent;
    if (style)
      style_.emplace(std::move(*style));
    if (below_style)
      below_style_.emplace(std::move(*below_style));
  }

  bool next(AnnotatedLine& line, Report& report) override {
    if (!text_->next(line, report))
      return false;
    if (style_)
      style_->show(line);
    if (below_)
      set_below(line, report);
    return true;
  }
  bool failed() const override { return text_->failed() || (below_ && below_->failed()); }

private:
  // The second source's first readings of the same characters of the same line: its lookup cuts
  // a long line into pieces of its own.
  void set_below(AnnotatedLine& line, Report& report) {
    for (std::size_t x = 0; x < line.size(); ++x) {
      while (taken_below_ == line_below_.size() && below_continues_ &&
             below_->next(line_below_, report)) {
        if (below_style_)
          below_style_->show(line_below_);
        taken_below_ = 0;
        below_continues_ = line_below_.continues;
      }
      if (taken_below_ == line_below_.size())
        break;
      const AnnotatedCharacter& under = line_below_[taken_below_++];
      line[x].below = under.readings.empty() ? std::string_view() : under.readings[0];
      line[x].below_citation = under.citation;
    }
    if (line.continues)
      return;
    // The next line's readings start with its line's.
    while (below_continues_ && below_->next(line_below_, report))
      below_continues_ = line_below_.continues;
    line_below_.clear();
    taken_below_ = 0;
    below_continues_ = true;
  }

  std::unique_ptr<AnnotatedLines> text_;
  std::optional<ToneStyler> style_;
  std::unique_ptr<AnnotatedLines> below_;
  std::optional<ToneStyler> below_style_;
  AnnotatedLine line_below_;
  std::size_t taken_below_ = 0; // of line_below_'s characters
  bool below_continues_ = true; // more of the line's readings below are to come
};

// The side of the characters that a source's readings stand on, for the legend.
LegendSide legend_side(const SourceOrigin& source, std::optional<Accent> accent,
                       const std::optional<ToneStyle>& style) {
  LegendSide side{style ? std::optional(style->accent) : accent,
                  source.origin.empty() ? source.file : source.origin};
  if (style && style->with_marks)
    side.marks = style->marks;
  return side;
}

// What the page says besides its text: a legend where the readings are written in a way to
// explain (marks, sandhi, a second source below).
PageWords page_words(const Arguments& arguments, const RubySources& sources,
                     const std::optional<ToneStyle>& style,
                     const std::optional<ToneStyle>& below_style) {
  PageWords words;
  if (arguments.has("--title"))
    words.title = arguments.value("--title");
  words.language = arguments.has("--lang") && arguments.value("--lang") == "en"
                       ? PageLanguage::english
                       : PageLanguage::chinese;
  words.doubtful = arguments.has("--doubtful") ? Doubtful::marked : Doubtful::unmarked;
  words.citations = style && style->with_marks && style->sandhi;
  if (!style && !sources.also)
    return words;
  LegendOf legend{legend_side(sources.dictionary.front(), sources.accent, style), std::nullopt,
                  style && style->sandhi, style && style->with_marks};
  if (sources.also)
    legend.below = legend_side(*sources.also, sources.also_accent, below_style);
  words.legend = legend_lines(legend, words.language);
  return words;
}

int ruby(const Arguments& arguments) {
  const std::string& dictionary = arguments.operands[0];
  const std::string& text_file = arguments.operands[1];
  const std::string& output = arguments.value("-o");
  const bool program = names_program_dictionary(dictionary);
  const bool from_utf8 =
      arguments.has("--from") && encoding_named(arguments.value("--from")) == TextEncoding::utf8;
  if (!program && arguments.has("--from") && !from_utf8)
    return usage_mistake(kRubyCommand, "a text looked up in a source is UTF-8, not cp950");
  if (arguments.has("--replace") && !(program && from_utf8))
    return usage_mistake(kRubyCommand, "option '--replace' needs '--from utf-8' and a .dat "
                                       "dictionary");
  const std::vector<std::string> added = arguments.all("--add");
  if (program && !added.empty())
    return usage_mistake(kRubyCommand, "option '--add' adds a source to a source, not to a .dat "
                                       "dictionary");
  const std::string also = arguments.has("--also") ? arguments.value("--also") : "";
  if (!also.empty() && (program || names_program_dictionary(also)))
    return usage_mistake(kRubyCommand, "option '--also' looks a UTF-8 text up in a second "
                                       "source: DICTIONARY and the second must be sources");
  Report report(standard_error());
  // First, before any thread of the kit's starts.
  const std::unique_ptr<FontCoverage> fonts = font_coverage(kPageFonts);
  InputFiles files;
  std::unique_ptr<AnnotatedLines> text = look_up(files,
                                                 {.dictionary = dictionary,
                                                  .text = text_file,
                                                  .from_utf8 = from_utf8,
                                                  .replace = arguments.has("--replace"),
                                                  .output = output,
                                                  .added = added},
                                                 report);
  if (!text)
    return 1;
  // The readings' accent: the source's, or the option's where the source names none. An option
  // that names another would mark and name readings as what they are not.
  std::optional<Accent> accent = text->accent;
  if (arguments.has("--accent")) {
    const std::optional<Accent> asked = accent_named(arguments.value("--accent"));
    if (accent && asked != accent)
      return usage_mistake(kRubyCommand, "option '--accent " + arguments.value("--accent") +
                                             "' names another accent than the source's own (" +
                                             std::string(accent_name(*accent)) +
                                             "); give its own, or none");
    accent = asked;
  }
  bool mistaken = false;
  std::optional<ToneStyle> style = tone_style(arguments, accent, report, mistaken);
  if (mistaken)
    return report.errors() > 0 ? 1 : kUsageStatus;
  // The second source's lookup reads the text beside the first; the text's own warnings were
  // said by the first and are not said again.
  Report quiet;
  std::unique_ptr<AnnotatedLines> below;
  std::optional<ToneStyle> below_style;
  if (!also.empty()) {
    LookupRequest request;
    request.dictionary = also;
    request.text = text_file;
    request.text_report = &quiet;
    request.text_readings = false;
    below = look_up(files, request, report);
    if (!below)
      return 1;
    below_style = style_below(*below, also, arguments, report);
  }
  std::unique_ptr<OutputFile> out = OutputFile::create(output, arguments.inputs, report);
  if (!out)
    return 1;
  RubySources sources{text_file, text->origins, accent};
  if (below) {
    sources.also = below->origins.front();
    sources.also_accent = below->accent;
  }
  const PageWords words = page_words(arguments, sources, style, below_style);
  RubyPageWriter page(*out, sources, words);
  // The lines are looked up while the page is written.
  std::unique_ptr<AnnotatedLines> shown = lines_ahead(std::make_unique<ShownLines>(
      std::move(text), std::move(style), std::move(below), std::move(below_style)));
  CharactersToDraw to_draw;
  AnnotatedLine line;
  long long lines = 0;
  while (shown->next(line, report)) {
    // After a failed write the rest of the text is still looked up, so that what is said of the
    // text is the same however far the page got.
    if (out->failed())
      continue;
    to_draw.add(line);
    page.write_line(line);
    lines += !line.continues;
  }
  if (shown->failed())
    return 1;
  page.finish();
  // Of a page that is not written, no more is said than that it is not.
  if (!out->failed())
    to_draw.warn_of_undrawn(*fonts, text_file, report);
  if (!out->commit(report))
    return 1;
  return answer("wrote " + output + ": " + counted(lines, "line") + "\n", report, Answer::summary,
                output);
}

} // namespace

const Command kRubyCommand = {
    .name = "ruby",
    .synopsis = "DICTIONARY TEXT -o PAGE [OPTION]...",
    .summary = "Writes TEXT with each reading above its character, as the HTML page PAGE.",
    .help =
        "PAGE is a standalone UTF-8 page, without scripts or outside resources, one\n"
        "paragraph a line of the text: each character with readings in HTML ruby, the\n"
        "first reading above it; one with other readings in blue, those in its title and\n"
        "after its paragraph, smaller; a Han character without a reading with a dotted\n"
        "line over it. The page's own words are Chinese (--lang en for English); its\n"
        "footer names each source by its 'source =' and 'licence =' lines (import writes\n"
        "them), or by its file's name; with --marks, --sandhi or --also a legend under\n"
        "the text says which accent stands where and what the marks mean.\n"
        "Punctuation keeps to its character: what closes never starts a line, what opens\n"
        "never ends one. Printed, the page is A4, no paragraph split across pages.\n"
        "\n"
        "DICTIONARY is tarnavelo's dictionary (a name ending in .dat, as t-grid1.dat) or a\n"
        "dictionary source (any other name).\n"
        "\n"
        "With tarnavelo's dictionary the readings are tarnavelo's: the same lookup, in the\n"
        "dictionary's order. TEXT is then tarnavelo's text (t-input.txt, code page 950),\n"
        "or, with --from utf-8, a UTF-8 text converted on the way as 'tarnavelo-kit text'\n"
        "converts it.\n"
        "\n"
        "With a source, TEXT is UTF-8 and is shown as it is written, every line and\n"
        "character kept. Each line is split into the source's words and single characters\n"
        "so that the pieces are fewest; where two splits have as few, the one whose words\n"
        "stand further right (出 差錯, not 出差 錯). Each character of a word shows the\n"
        "word's syllable for it, then those of the word's other readings; any other\n"
        "character shows its readings in the source's order, but first the one that\n"
        "these favour, in turn: standing alone (no character outside words beside it), a\n"
        "function word's reading (part 助 副 介 連 代); the one whose examples have the\n"
        "same neighbour; the one the source's words give it beside the same neighbour;\n"
        "one its own entries give (a part or example line); at the same place in a word.\n"
        "\n"
        "A reading written in the text wins there: 行《hong11》 gives the character before 《\n"
        "that reading, ｜銀行《ngiun11 hong11》 the characters after ｜ one syllable each, as\n"
        "one word; the page never shows the notation. Only syllables between 《 and 》 make a\n"
        "reading (《書名》 is text); a notation of syllables that does not fit, or is for\n"
        "what takes no reading (punctuation, ASCII, symbols, emoji: ，《ka1》), is shown as\n"
        "written, with a warning. With a .dat dictionary and --from utf-8 it is dropped.\n"
        "\n"
        "  -o PAGE      the page to write; never one of the files it reads\n"
        "  --from ENC   the encoding of TEXT: cp950 (the default with a .dat dictionary) or\n"
        "               utf-8 (the only one with a source)\n"
        "  --replace    with --from utf-8 and a .dat dictionary: write \u25A1 for what code\n"
        "               page 950 lacks\n"
        "  --accent NAME  the accent of the readings: sixian, south-sixian, hailu, dapu,\n"
        "               raoping, zhaoan (or 四縣 南四縣 海陸 大埔 饒平 詔安); a source made by\n"
        "               import names its own, which --accent may not contradict\n"
        "  --marks      the tone marks of the Ministry's romanisation (客家語拼音方案) after\n"
        "               each syllable instead of its digits, in every accent\n"
        "  --mark-table FILE  marks of your own, a line a tone: its digits, then its mark\n"
        "               of at most 4 characters (or none; \u2019 \u2018 ^ + \uFF0B stand for\n"
        "               \u02CA \u02CB \u02C6 \u207A); each tone once, one of the accent's;\n"
        "               UTF-8, without control characters\n"
        "  --sandhi     inside each word, the tone sandhi of the Ministry's notes, citation\n"
        "               tone then spoken (tien24-11 gong24; with --marks the spoken tone's\n"
        "               mark, tien\u02C7, and tien24-11 in its title and the key):\n"
        "               Sixian 24 before 24, 55 or 5 is 11, and 仔 e31 after 31 or 2 is 11;\n"
        "               Hailu 24 is 33 and 5 is 2 before any tone; Dapu 33 before 31, 21\n"
        "               or 113 is 35; no rule is given for South Sixian, Raoping, Zhao'an\n"
        "  --also SOURCE  a second source (another accent): its readings below the\n"
        "               characters, each from its own source and words (not the text's)\n"
        "  --add SOURCE a source of your own on top of DICTIONARY (a source),\n"
        "               repeatable, each file once, as one dictionary over another: its\n"
        "               words stand whole over every word they overlap, its first\n"
        "               reading of a character stands wherever the character is outside\n"
        "               a word (inside another source's word, that word's reading\n"
        "               stands, unless yours lists the word)\n"
        "  --doubtful   mark each reading chosen from several by their order or the\n"
        "               character's surroundings, not by a word, a single reading or your\n"
        "               source, and count them above the text: those to check first\n"
        "  --title TEXT the page's title and heading (else the text's name)\n"
        "  --lang LANG  the language of the page's own words: zh (the default) or en\n",
    .options = kOptions,
    .operands = 2,
    .required = kRequired,
    .run = ruby,
};

} // namespace kit
