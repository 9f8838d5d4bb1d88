// Looking a text up in a source, word by word where the source has the words.
#include "lookup/source_lookup.h"

#include "lookup/groups.h"
#include "source/source_parser.h"
#include "text/characters.h"
#include "text/ruby_notation.h"
#include "text/user_file.h"
#include "text/user_lines.h"
#include "text/utf8.h"

#include <algorithm>
#include <cassert>

namespace kit {

namespace {

// Whether a character is one a source gives readings: the source holds no ASCII character and no
// blank, which stand as they are, and the unknown character stands for what the text could not
// show.
bool is_looked_up(char32_t c) {
  return c >= 0x80 && c != kIdeographicSpace && c != kUnknownCharacter;
}

// The line's next character, in the place of one of the line before it where there is one, so
// that its strings keep their room; as a character without readings. Inline, as it is made for
// every character of a text.
[[gnu::always_inline]] inline AnnotatedCharacter&
next_character(AnnotatedLine& annotated, std::size_t& used, char32_t c, std::string_view marks) {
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
  character.hidden_before = 0;
  character.looked_up = true;
  character.below = {};
  character.chosen = Chosen::only;
  character.citation = {};
  character.below_citation = {};
  return character;
}

} // namespace

SourceLookup::SourceLookup(const DictionarySource& source, std::size_t piece_characters,
                           bool text_readings)
    : words_(source.words, syllables_, source.own_words),
      context_(source.words, source.usages, syllables_), piece_characters_(piece_characters),
      text_readings_(text_readings), look_at_(piece_characters) {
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
  [[maybe_unused]] const std::string_view* listed_room = listed_.data();
  for (std::size_t k = 0; k < by_character.size(); ++k) {
    const std::size_t first = listed_.size();
    for (std::uint32_t reading : by_character.of(k))
      listed_.push_back(syllables_.keep(source.readings[reading].syllable));
    readings_.entry(characters[k]) = {std::span(listed_.data() + first, listed_.size() - first),
                                      source.own_characters.count(characters[k]) > 0};
  }
  assert(listed_.data() == listed_room);
}

bool SourceLookup::annotate_characters(std::size_t end, bool ends, AnnotatedLine& annotated) {
  const std::u32string_view line(line_.data(), end);
  // The stretches written before `end`, which no cut crosses.
  const auto written_end = static_cast<std::size_t>(
      std::find_if(written_.begin(), written_.end(),
                   [&](const WrittenStretch& stretch) { return stretch.start >= end; }) -
      written_.begin());
  const std::vector<Piece>& pieces =
      split_.of(line, words_, std::span<const WrittenStretch>(written_.data(), written_end));
  // The piece given already is the first: the split from a piece's start is the split of the
  // line from there.
  const std::size_t first_piece = given_ > 0 ? 1 : 0;
  const std::size_t end_piece = ends ? pieces.size() : pieces.size() - 1;
  if (!ends && first_piece >= end_piece)
    return false;
  std::size_t used = 0;
  // The characters come in the line's order, and so do their marks.
  std::size_t next_marks = 0;
  auto marks_after = [&](std::size_t i) {
    if (next_marks < marks_.size() && marks_[next_marks].character == i) {
      const MarksAfter& marks = marks_[next_marks++];
      return std::string_view(marks_bytes_).substr(marks.at, marks.size);
    }
    return std::string_view();
  };
  std::size_t next_hidden = 0;
  auto hidden_before = [&](std::size_t i, AnnotatedCharacter& character) {
    while (next_hidden < hidden_.size() && hidden_[next_hidden].character < i)
      ++next_hidden;
    if (next_hidden < hidden_.size() && hidden_[next_hidden].character == i)
      character.hidden_before = hidden_[next_hidden++].columns;
  };
  auto readings_written = [&](const Piece& piece) -> const WrittenReadings& {
    return written_readings_[static_cast<std::size_t>(piece.written - written_.data())];
  };
  // A character the text writes a reading for stands outside words, but a ｜ run is a word of
  // its own.
  auto outside_word = [&](std::size_t q) {
    return q < pieces.size() && pieces[q].word == nullptr && is_han(line[pieces[q].start]) &&
           (pieces[q].written == nullptr || !readings_written(pieces[q]).run);
  };
  for (std::size_t p = first_piece; p < end_piece; ++p) {
    const Piece& piece = pieces[p];
    if (piece.written != nullptr) {
      const WrittenReadings& written = readings_written(piece);
      for (std::size_t i = 0; i < piece.length; ++i) {
        const char32_t c = line[piece.start + i];
        AnnotatedCharacter& character =
            next_character(annotated, used, c, marks_after(piece.start + i));
        hidden_before(piece.start + i, character);
        character.readings = Readings(written_list(c, written.syllables[i]));
        character.chosen = Chosen::text;
      }
      if (written.run)
        annotated[used - piece.length].word_length = static_cast<int>(piece.length);
      continue;
    }
    if (piece.word != nullptr) {
      for (std::size_t i = 0; i < piece.length; ++i) {
        AnnotatedCharacter& character =
            next_character(annotated, used, line[piece.start + i], marks_after(piece.start + i));
        hidden_before(piece.start + i, character);
        character.readings = Readings(piece.word->of_character[i]);
        character.chosen = piece.word->own ? Chosen::own : Chosen::word;
      }
      annotated[used - piece.length].word_length = static_cast<int>(piece.length);
      continue;
    }
    const char32_t c = line[piece.start];
    AnnotatedCharacter& single = next_character(annotated, used, c, marks_after(piece.start));
    hidden_before(piece.start, single);
    single.looked_up = is_looked_up(c);
    const CharacterReadings* found = readings_.find(c);
    if (found == nullptr)
      continue;
    const std::span<const std::string_view> readings = found->list;
    if (found->own || readings.size() == 1) {
      single.readings = Readings(readings);
      single.chosen = found->own ? Chosen::own : Chosen::only;
      continue;
    }
    // Its surroundings: the run of characters outside words that it stands in.
    Favoured favoured{0, false};
    if (is_han(c)) {
      const bool neighbour_before = p > 0 && outside_word(p - 1);
      const bool neighbour_after = outside_word(p + 1);
      const char32_t line_before = piece.start > 0 ? line[piece.start - 1] : 0;
      const char32_t line_after = piece.start + 1 < line.size() ? line[piece.start + 1] : 0;
      const Surroundings surroundings{!neighbour_before && !neighbour_after ? WordPlace::alone
                                      : !neighbour_before                   ? WordPlace::first
                                      : !neighbour_after                    ? WordPlace::last
                                                                            : WordPlace::inside,
                                      neighbour_before ? line_before : 0,
                                      neighbour_after ? line_after : 0, line_before, line_after};
      favoured = context_.favoured(c, surroundings, readings);
    }
    single.readings = Readings(readings, favoured.index);
    single.chosen = favoured.weighed ? Chosen::weighed : Chosen::first;
  }
  annotated.resize(used);
  if (!ends) {
    // The last piece given stays, the surroundings of the next.
    const Piece& last_given = pieces[end_piece - 1];
    drop_front(last_given.start, pieces[end_piece].start);
    given_ = last_given.length;
    cut_ = end - last_given.start;
  }
  return true;
}

void SourceLookup::drop_front(std::size_t characters, std::size_t not_given) {
  line_.erase(0, characters);
  uncrossed_.drop_front(characters);
  // The marks of the characters given go; those left are few.
  std::size_t kept = 0;
  std::string bytes;
  for (const MarksAfter& marks : marks_) {
    if (marks.character < not_given)
      continue;
    bytes.append(marks_bytes_, marks.at, marks.size);
    marks_[kept++] = {marks.character - characters, bytes.size() - marks.size, marks.size};
  }
  marks_.resize(kept);
  marks_bytes_ = std::move(bytes);
  std::erase_if(hidden_, [&](const HiddenBefore& hidden) { return hidden.character < not_given; });
  for (HiddenBefore& hidden : hidden_)
    hidden.character -= characters;
  // So do the stretches written before them.
  std::size_t written_kept = 0;
  for (std::size_t i = 0; i < written_.size(); ++i) {
    if (written_[i].start < characters)
      continue;
    written_[written_kept] = {written_[i].start - characters, written_[i].length};
    if (written_kept != i)
      written_readings_[written_kept] = std::move(written_readings_[i]);
    ++written_kept;
  }
  written_.resize(written_kept);
  written_readings_.resize(written_kept);
}

std::span<const std::string_view> SourceLookup::written_list(char32_t c,
                                                             std::string_view syllable) {
  assert(syllables_.holds(syllable));
  auto [found, added] = written_lists_.try_emplace({c, syllable.data()});
  if (!added)
    return found->second;
  std::vector<std::string_view> list{syllable};
  if (const CharacterReadings* readings = readings_.find(c)) {
    for (std::string_view reading : readings->list) {
      if (reading != syllable)
        list.push_back(reading);
    }
  }
  return found->second = syllables_.keep_list(std::move(list));
}

void SourceLookup::decode(std::string_view bytes, bool ends, Place place, Report& report) {
  bytes = cut_character_.joined(bytes);
  const NotatedBytes notated = read_notation(bytes, ends, column_ == 0);
  for (const NotationPart& part : notated.parts) {
    if (part.mistake) {
      place.column = column_ + 1;
      report.warning(place, described(*part.mistake));
    }
    const std::size_t first = line_.size();
    decode_characters(part.shown, part.syllables.empty() ? 0 : first, place, report);
    column_ += part.hidden;
    if (part.hidden > 0) {
      // Before the next character; notation hidden twice there (a reading, then a ｜) adds up.
      if (!hidden_.empty() && hidden_.back().character == line_.size())
        hidden_.back().columns += part.hidden;
      else
        hidden_.push_back({line_.size(), part.hidden});
    }
    if (part.syllables.empty() || !text_readings_)
      continue;
    // A character for each syllable, as the notation counts them; what the text gives is its
    // first reading.
    const std::size_t length = std::min(line_.size() - first, part.syllables.size());
    written_.push_back({first, length});
    WrittenReadings& readings = written_readings_.emplace_back();
    readings.run = part.run;
    for (std::size_t i = 0; i < length; ++i)
      readings.syllables.push_back(syllables_.keep(part.syllables[i]));
  }
  // Before the line's end, the start of a character or of a notation may be left.
  cut_character_.keep(bytes, notated.read);
}

void SourceLookup::decode_characters(std::string_view bytes, std::size_t marks_after, Place place,
                                     Report& report) {
  std::size_t at = 0;
  int column = column_; // in a register, where most characters only count
  while (at < bytes.size()) {
    const utf8::Decoded decoded = utf8::decode(bytes, at);
    const char32_t c = decoded.code_point;
    const std::string_view character = bytes.substr(at, decoded.length);
    ++column;
    at += decoded.length;
    // Most of a text: neither a mark nor anything to warn of.
    if (decoded.valid && is_han(c)) {
      line_ += c;
      continue;
    }
    place.column = column;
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
    if (shown && is_mark(c) && line_.size() > marks_after) {
      const std::size_t before = line_.size() - 1;
      if (marks_.empty() || marks_.back().character != before)
        marks_.push_back({before, marks_bytes_.size(), 0});
      marks_bytes_.append(character);
      marks_.back().size += character.size();
      continue;
    }
    line_ += shown ? c : kUnknownCharacter;
  }
  column_ = column;
}

bool SourceLookup::annotate_piece(std::string_view bytes, bool ends, Place place, Report& report,
                                  AnnotatedLine& annotated) {
  decode(bytes, ends, place, report);
  if (ends) {
    annotate_characters(line_.size(), true, annotated);
    line_.clear();
    given_ = 0;
    cut_ = 0;
    look_at_ = piece_characters_;
    uncrossed_.clear();
    column_ = 0;
    marks_.clear();
    marks_bytes_.clear();
    hidden_.clear();
    written_.clear();
    written_readings_.clear();
    return true;
  }
  if (line_.size() < look_at_)
    return false;
  look_at_ = line_.size() + piece_characters_;
  std::size_t cut = uncrossed_.look_on(line_, words_);
  // No word crosses a stretch written, but a cut inside one would.
  for (const WrittenStretch& stretch : written_) {
    if (stretch.start < cut && cut < stretch.start + stretch.length)
      cut = stretch.start;
  }
  if (cut <= cut_ || !annotate_characters(cut, false, annotated))
    return false;
  look_at_ = cut_ + piece_characters_;
  return true;
}

void SourceLookup::annotate(std::string_view bytes, Place place, Report& report,
                            AnnotatedLine& annotated) {
  annotate_piece(bytes, true, place, report, annotated);
}

namespace {

// The text's lines, each looked up as it is read.
class SourceLines final : public AnnotatedLines {
public:
  SourceLines(std::shared_ptr<SourceLookup> lookup, std::unique_ptr<UserLines> text,
              const std::string& text_path, Report* text_report)
      : lookup_(std::move(lookup)), text_(std::move(text)), text_path_(text_path),
        text_report_(text_report) {}

  bool next(AnnotatedLine& line, Report& report) override {
    // A long line's bytes go to the lookup a few thousand at a time, so that its pieces are
    // as short as it can make them.
    constexpr std::size_t kBytesAtOnce = 4096;
    for (;;) {
      if (!piece_) {
        piece_ = text_->next(report);
        if (!piece_)
          return false;
        if (!in_line_)
          ++line_number_;
        in_line_ = !piece_->ends;
      }
      const std::string_view bytes = piece_->bytes.substr(0, kBytesAtOnce);
      piece_->bytes.remove_prefix(bytes.size());
      const bool ends = piece_->ends && piece_->bytes.empty();
      if (piece_->bytes.empty())
        piece_.reset();
      if (lookup_->annotate_piece(bytes, ends, {text_path_, line_number_},
                                  text_report_ != nullptr ? *text_report_ : report, line)) {
        line.continues = !ends;
        return true;
      }
    }
  }
  bool failed() const override { return text_->failed(); }

private:
  std::shared_ptr<SourceLookup> lookup_;
  std::unique_ptr<UserLines> text_;
  std::string text_path_;
  Report* text_report_; // where the text's own warnings go, when not to next()'s report
  int line_number_ = 0;
  bool in_line_ = false;           // a piece of the line is read, and not its end
  std::optional<LinePiece> piece_; // what is left of the piece read
};

} // namespace

namespace {

// The sources read, merged and looked up; nothing after an error that says why.
std::optional<KeptLookup> sources_looked_up(Inputs& inputs, const SourceFiles& sources,
                                            bool text_readings, Report& report) {
  std::string mistaken;
  KeptLookup made;
  // The source goes once its lookup is made, as this returns: the lookup holds what it needs.
  std::optional<DictionarySource> source = read_source_files(
      inputs, sources, false, SourceLimits::none, report, mistaken, &made.origins);
  if (!source) {
    if (!mistaken.empty())
      report.conclusion({mistaken}, counted(report.errors(), "mistake") +
                                        "; the source must be right before it is used");
    return std::nullopt;
  }
  made.lookup = std::make_shared<SourceLookup>(*source, kPieceCharacters, text_readings);
  made.accent = source->accent;
  return made;
}

} // namespace

std::unique_ptr<AnnotatedLines> source_lines(Inputs& inputs, const SourceFiles& sources,
                                             const std::string& text_path, Report& report,
                                             Report* text_report, bool text_readings,
                                             KeptLookups* kept) {
  const KeptLookup* found = kept != nullptr ? kept->find(sources, text_readings) : nullptr;
  std::optional<KeptLookup> made;
  if (found == nullptr) {
    made = sources_looked_up(inputs, sources, text_readings, report);
    if (!made)
      return nullptr;
    if (kept != nullptr)
      kept->keep(sources, text_readings, *made);
    found = &*made;
  }
  std::unique_ptr<ByteInput> input = inputs.open(text_path, report);
  if (!input)
    return nullptr;
  std::unique_ptr<UserLines> text = UserLines::open(std::move(input), text_path, "text", report);
  if (!text)
    return nullptr;
  auto lines =
      std::make_unique<SourceLines>(found->lookup, std::move(text), text_path, text_report);
  lines->accent = found->accent;
  lines->origins = found->origins;
  return lines;
}

} // namespace kit
