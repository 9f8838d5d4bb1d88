// Making a ruby page: the lookups, the readings' styles, the page's words, the lines written.
#include "page/ruby_run.h"

#include "hakka/tone_mark_file.h"
#include "lookup/lines_ahead.h"
#include "page/tone_styler.h"
#include "text/characters.h"
#include "text/utf8.h"

#include <functional>

namespace kit {

namespace {

// The table of tone marks; nothing after its mistakes, each said, and that the page is not
// written.
std::optional<std::vector<ToneMark>> read_tone_mark_file(Inputs& inputs, const std::string& path,
                                                         Accent accent, const std::string& output,
                                                         Report& report) {
  std::optional<std::string> bytes = read_all(inputs, path, report);
  if (!bytes)
    return std::nullopt;
  std::optional<std::vector<ToneMark>> marks = parse_tone_mark_file(*bytes, path, accent, report);
  if (!marks)
    report_nothing_written(report, path, output);
  return marks;
}

// How the readings are to be written, as the request and the source ask: nothing where they are
// written as the source writes them.
using Styled = std::variant<std::optional<ToneStyle>, RubyMistake, RubyFailure>;
Styled tone_style(Inputs& inputs, const RubyRequest& request, std::optional<Accent> accent,
                  Report& report) {
  const bool marks = request.marks || !request.mark_table.empty();
  if (!marks && !request.sandhi)
    return std::optional<ToneStyle>();
  if (!accent)
    return RubyMistake{"tone marks and sandhi need the readings' accent: give --accent NAME, or a "
                       "source that names it (accent = NAME)"};
  ToneStyle style{*accent, request.sandhi, marks_of(*accent), marks};
  if (!request.mark_table.empty()) {
    std::optional<std::vector<ToneMark>> table =
        read_tone_mark_file(inputs, request.mark_table, *accent, request.lookup.output, report);
    if (!table)
      return RubyFailure{};
    style.marks = std::move(*table);
  }
  return std::optional(std::move(style));
}

// The style of the second source's readings: the same as the first's, in its own accent.
std::optional<ToneStyle> style_below(const AnnotatedLines& below, const RubyRequest& request,
                                     Report& report) {
  if (!request.marks && !request.sandhi)
    return std::nullopt;
  if (!below.accent) {
    report.warning({request.also}, "the source names no accent (accent = NAME): its readings keep "
                                   "their digits and no sandhi");
    return std::nullopt;
  }
  return ToneStyle{*below.accent, request.sandhi, marks_of(*below.accent), request.marks};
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
  const std::vector<char32_t>& characters() const { return characters_; }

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

  // Shows `watcher` each line as it is looked up, before its readings are styled.
  void watch(std::function<void(const AnnotatedLine&)> watcher) { watcher_ = std::move(watcher); }

  bool next(AnnotatedLine& line, Report& report) override {
    if (!text_->next(line, report))
      return false;
    if (watcher_)
      watcher_(line);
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
  std::function<void(const AnnotatedLine&)> watcher_;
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
PageWords page_words(const RubyRequest& request, std::string_view title, const RubySources& sources,
                     const std::optional<ToneStyle>& style,
                     const std::optional<ToneStyle>& below_style) {
  PageWords words;
  words.title = title;
  words.language = request.language;
  words.doubtful = request.doubtful ? Doubtful::marked : Doubtful::unmarked;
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

} // namespace

struct RubyRun::Prepared {
  std::string text_file;
  std::string title;
  // What the second source's lookup says of the text, which the first has said already.
  Report text_said_again;
  RubySources sources;
  PageWords words;
  std::unique_ptr<ShownLines> shown;
  CharactersToDraw to_draw;
};

RubyRun::RubyRun(std::unique_ptr<Prepared> prepared) : prepared_(std::move(prepared)) {}
RubyRun::~RubyRun() = default;

std::variant<std::unique_ptr<RubyRun>, RubyMistake, RubyFailure>
RubyRun::prepare(Inputs& inputs, const RubyRequest& request, Report& report) {
  auto prepared = std::make_unique<Prepared>();
  std::unique_ptr<AnnotatedLines> text = look_up(inputs, request.lookup, report);
  if (!text)
    return RubyFailure{};
  // The readings' accent: the source's, or the request's where the source names none. A request
  // that names another would mark and name readings as what they are not.
  std::optional<Accent> accent = text->accent;
  if (request.accent) {
    const std::optional<Accent> asked = accent_named(*request.accent);
    if (accent && asked != accent)
      return RubyMistake{"option '--accent " + *request.accent +
                         "' names another accent than the source's own (" +
                         std::string(accent_name(*accent)) + "); give its own, or none"};
    accent = asked;
  }
  Styled styled = tone_style(inputs, request, accent, report);
  if (RubyMistake* mistake = std::get_if<RubyMistake>(&styled))
    return std::move(*mistake);
  if (std::holds_alternative<RubyFailure>(styled))
    return RubyFailure{};
  std::optional<ToneStyle> style = std::move(std::get<std::optional<ToneStyle>>(styled));
  // The second source's lookup reads the text beside the first; the text's own warnings were
  // said by the first and are not said again.
  std::unique_ptr<AnnotatedLines> below;
  std::optional<ToneStyle> below_style;
  if (!request.also.empty()) {
    LookupRequest lookup;
    lookup.dictionary = request.also;
    lookup.text = request.lookup.text;
    lookup.text_report = &prepared->text_said_again;
    lookup.text_readings = false;
    below = look_up(inputs, lookup, report);
    if (!below)
      return RubyFailure{};
    below_style = style_below(*below, request, report);
  }
  prepared->text_file = request.lookup.text;
  prepared->title = request.title.value_or("");
  prepared->sources = {prepared->text_file, text->origins, accent};
  if (below) {
    prepared->sources.also = below->origins.front();
    prepared->sources.also_accent = below->accent;
  }
  prepared->words = page_words(request, prepared->title, prepared->sources, style, below_style);
  prepared->shown = std::make_unique<ShownLines>(std::move(text), std::move(style),
                                                 std::move(below), std::move(below_style));
  return std::unique_ptr<RubyRun>(new RubyRun(std::move(prepared)));
}

bool RubyRun::write(ByteOutput& out, Report& report) {
  Prepared& prepared = *prepared_;
  RubyPageWriter page(out, prepared.sources, prepared.words);
  // The lines are looked up while the page is written.
  const std::unique_ptr<AnnotatedLines> shown = lines_ahead(std::move(prepared.shown));
  AnnotatedLine line;
  while (shown->next(line, report)) {
    if (out.failed())
      continue;
    prepared.to_draw.add(line);
    page.write_line(line);
    lines_ += !line.continues;
  }
  if (shown->failed())
    return false;
  page.finish();
  return true;
}

void RubyRun::watch(std::function<void(const AnnotatedLine&)> watcher) {
  prepared_->shown->watch(std::move(watcher));
}

void RubyRun::warn_of_undrawn(FontCoverage& fonts, Report& report) const {
  const FontAnswer answer = fonts.undrawn(prepared_->to_draw.characters());
  if (const FontsUnread* unread = std::get_if<FontsUnread>(&answer)) {
    report.warning({}, "could not read the fonts: " + unread->why +
                           "; the page is written without knowing which characters they draw");
    return;
  }
  const std::vector<char32_t>* undrawn = std::get_if<std::vector<char32_t>>(&answer);
  if (undrawn == nullptr || undrawn->empty())
    return;
  report.warning({prepared_->text_file},
                 counted(static_cast<long long>(undrawn->size()), "character") +
                     " that no font the page names draws, shown as boxes: " +
                     utf8::described_characters(*undrawn) +
                     "; install fonts-noto-cjk, fonts-cns11643-kai, fonts-hanazono or "
                     "fonts-babelstone-han");
}

} // namespace kit
