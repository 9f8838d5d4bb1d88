// Looking a text up in a source, word by word where the source has the words.
#include "lookup/source_lookup.h"

#include "lookup/groups.h"
#include "source/source_parser.h"
#include "text/characters.h"
#include "text/person_file.h"
#include "text/person_lines.h"
#include "text/utf8.h"

namespace kit {

namespace {

// Whether a character is one a source gives readings: the source holds no ASCII character and no
// blank, which stand as they are, and the unknown character stands for what the text could not
// show.
bool is_looked_up(char32_t c) {
  return c >= 0x80 && c != kIdeographicSpace && c != kUnknownCharacter;
}

// The line's next character, in the place of one of the line before it where there is one, so
// that its strings keep their room; as a character without readings.
AnnotatedCharacter& next_character(AnnotatedLine& annotated, std::size_t& used, char32_t c,
                                   std::string_view marks) {
  if (used == annotated.size())
    annotated.emplace_back();
  AnnotatedCharacter& character = annotated[used++];
  character.character = c;
  character.marks.clear();
  if (!marks.empty())
    character.marks.append(marks);
  character.named = {};
  character.readings = {};
  character.word_length = 0;
  character.looked_up = true;
  character.below = {};
  return character;
}

} // namespace

SourceLookup::SourceLookup(const DictionarySource& source)
    : words_(source.words, syllables_), context_(source.words, syllables_) {
  // Each character's list in its place in one list, in the order the source first has the
  // characters: the characters numbered as they first come, and the readings grouped by them.
  // Room for all first, so that the spans stay where they point.
  FlatIndex numbers;
  std::vector<char32_t> characters;
  std::vector<std::uint32_t> character_of_reading;
  character_of_reading.reserve(source.readings.size());
  for (const SourceReading& reading : source.readings) {
    auto [number, added] =
        numbers.try_emplace(reading.character, static_cast<std::uint32_t>(characters.size()));
    if (added)
      characters.push_back(reading.character);
    character_of_reading.push_back(number);
  }
  const Groups by_character(character_of_reading, characters.size());
  listed_.reserve(source.readings.size());
  for (std::size_t k = 0; k < by_character.size(); ++k) {
    const std::size_t first = listed_.size();
    for (std::uint32_t reading : by_character.of(k))
      listed_.push_back(syllables_.keep(source.readings[reading].syllable));
    readings_.entry(characters[k]) = std::span(listed_.data() + first, listed_.size() - first);
  }
}

void SourceLookup::annotate_characters(AnnotatedLine& annotated) {
  const std::u32string_view line = line_;
  const std::vector<Piece>& pieces = split_.of(line, words_);
  std::size_t used = 0;
  // The characters come in the line's order, and so do their marks.
  std::size_t next_marks = 0;
  auto marks_after = [&](std::size_t i) {
    if (next_marks < marks_.size() && marks_[next_marks].character == i)
      return marks_[next_marks++].bytes;
    return std::string_view();
  };
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    const Piece& piece = pieces[p];
    if (piece.word != nullptr) {
      for (std::size_t i = 0; i < piece.length; ++i) {
        AnnotatedCharacter& character =
            next_character(annotated, used, line[piece.start + i], marks_after(piece.start + i));
        character.readings = Readings(piece.word->of_character[i]);
      }
      annotated[used - piece.length].word_length = static_cast<int>(piece.length);
      continue;
    }
    const char32_t c = line[piece.start];
    AnnotatedCharacter& single = next_character(annotated, used, c, marks_after(piece.start));
    single.looked_up = is_looked_up(c);
    const std::span<const std::string_view>* readings = readings_.find(c);
    if (readings == nullptr)
      continue;
    // Its surroundings: the run of characters outside words that it stands in.
    auto outside_word = [&](std::size_t q) {
      return q < pieces.size() && pieces[q].word == nullptr && is_han(line[pieces[q].start]);
    };
    std::size_t first = 0;
    if (is_han(c)) {
      const bool after_one = p > 0 && outside_word(p - 1);
      const bool before_one = outside_word(p + 1);
      WordPlace place = !after_one && !before_one ? WordPlace::alone
                        : !after_one              ? WordPlace::first
                        : !before_one             ? WordPlace::last
                                                  : WordPlace::inside;
      first = context_.favoured(c, place, after_one ? line[piece.start - 1] : 0,
                                before_one ? line[piece.start + 1] : 0, *readings);
    }
    single.readings = Readings(*readings, first);
  }
  annotated.resize(used);
}

void SourceLookup::annotate(std::string_view bytes, Place place, Report& report,
                            AnnotatedLine& annotated) {
  line_.clear();
  marks_.clear();
  place.column = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const utf8::Decoded decoded = utf8::decode(bytes, at);
    const char32_t c = decoded.code_point;
    const std::string_view character = bytes.substr(at, decoded.length);
    ++place.column;
    at += decoded.length;
    // Most of a text: neither a mark nor anything to warn of.
    if (decoded.valid && is_han(c)) {
      line_ += c;
      continue;
    }
    if (!decoded.valid)
      report.warning(place,
                     bytes_not_in(bytes.substr(at - decoded.length, decoded.length), "UTF-8") +
                         "; shown as " + utf8::encode(kUnknownCharacter));
    else if (is_control(c))
      report.warning(place, utf8::described(c) + " is shown as " + utf8::encode(kUnknownCharacter) +
                                ", since a page cannot hold it");
    else if (is_bidirectional_control(c))
      report.warning(place, utf8::described(c) + " is shown as " + utf8::encode(kUnknownCharacter) +
                                ", since it would turn the page's text around");
    const bool shown = decoded.valid && !is_control(c) && !is_bidirectional_control(c);
    // A mark is part of the character before it: shown with it, and no character to look up.
    // The marks after a character are the bytes that follow it.
    if (shown && is_mark(c) && !line_.empty()) {
      const std::size_t before = line_.size() - 1;
      if (marks_.empty() || marks_.back().character != before) {
        marks_.push_back({before, character});
      } else {
        std::string_view& marks = marks_.back().bytes;
        marks = std::string_view(marks.data(), marks.size() + character.size());
      }
      continue;
    }
    line_ += shown ? c : kUnknownCharacter;
  }
  annotate_characters(annotated);
}

namespace {

// The text's lines, each looked up as it is read.
class SourceLines final : public AnnotatedLines {
public:
  SourceLines(const DictionarySource& source, std::unique_ptr<PersonLines> text,
              const std::string& text_path, Report& report, Report& text_report)
      : lookup_(source), text_(std::move(text)), text_path_(text_path), report_(report),
        text_report_(text_report) {
    accent = source.accent;
  }

  bool next(AnnotatedLine& line) override {
    std::optional<std::string_view> bytes = text_->next(report_);
    if (!bytes)
      return false;
    lookup_.annotate(*bytes, {text_path_, ++line_number_}, text_report_, line);
    return true;
  }
  bool failed() const override { return text_->failed(); }

private:
  SourceLookup lookup_;
  std::unique_ptr<PersonLines> text_;
  std::string text_path_;
  Report& report_;
  Report& text_report_;
  int line_number_ = 0;
};

} // namespace

std::unique_ptr<AnnotatedLines> source_lines(const SourceFiles& sources,
                                             const std::string& text_path, Report& report,
                                             Report& text_report) {
  std::string mistaken;
  // The source goes once its lookup is made, as this returns: the lookup holds what it needs.
  std::optional<DictionarySource> source =
      read_source_files(sources, false, SourceLimits::none, report, mistaken);
  if (!source) {
    if (!mistaken.empty())
      report.conclusion({mistaken}, counted(report.errors(), "mistake") +
                                        "; the source must be right before it is used");
    return nullptr;
  }
  std::unique_ptr<PersonLines> text = PersonLines::open(text_path, "text", report);
  if (!text)
    return nullptr;
  return std::make_unique<SourceLines>(*source, std::move(text), text_path, report, text_report);
}

} // namespace kit
