// Reading the notation: one pass over a line's characters, which holds back the start of a
// notation (a ｜, the character before a 《) until what follows it settles it.
#include "text/ruby_notation.h"

#include "messages/report.h"
#include "source/dictionary_source.h"
#include "text/characters.h"
#include "text/cut_character.h"
#include "text/utf8.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace kit {

namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::size_t kNotationCharacterBytes = 3; // ｜, 《 and 》 in UTF-8
constexpr std::string_view kRunMarkBytes = "\xEF\xBD\x9C";
constexpr std::string_view kOpensBytes = "\xE3\x80\x8A";
constexpr std::string_view kClosesBytes = "\xE3\x80\x8B";

bool is_blank_byte(char c) { return c == ' ' || c == '\t'; }

bool is_reading_byte(char c) {
  return is_blank_byte(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9');
}

bool is_blank(char32_t c) { return c == ' ' || c == '\t' || c == kIdeographicSpace; }

// The blocks of punctuation and symbols beyond ASCII that a Chinese text uses, the emoji's, and
// the specials (U+FFFD among them); 々 and 〆, which stand for or with a written word, are not.
constexpr std::pair<char32_t, char32_t> kNoReading[] = {
    {0x0080, 0x00BF}, // Latin-1 controls, punctuation and symbols
    {0x00D7, 0x00D7}, // ×
    {0x00F7, 0x00F7}, // ÷
    {0x2000, 0x2BFF}, // general punctuation to the miscellaneous symbols and arrows
    {0x2E00, 0x2E7F}, // supplemental punctuation
    // CJK symbols and punctuation, but 々〆〇, the Suzhou numerals and the tone marks
    {0x3000, 0x3004},
    {0x3008, 0x3020},
    {0x3030, 0x303F},
    {0x3200, 0x33FF},   // enclosed CJK letters, CJK compatibility (㈱, ㎡)
    {0xFE10, 0xFE1F},   // vertical forms
    {0xFE30, 0xFE6F},   // CJK compatibility forms, small form variants
    {0xFF00, 0xFF65},   // full-width ASCII and half-width CJK punctuation
    {0xFFE0, 0xFFFF},   // full-width symbols, specials
    {0x1F000, 0x1FAFF}, // game symbols, enclosed supplements, emoji and pictographs
};

// The syllables of the text between 《 and 》; none where it is not a list of them.
std::vector<std::string_view> syllables_of(std::string_view reading) {
  std::vector<std::string_view> syllables;
  for (std::size_t at = 0; at < reading.size();) {
    if (is_blank_byte(reading[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < reading.size() && !is_blank_byte(reading[end]))
      ++end;
    const std::string_view syllable = reading.substr(at, end - at);
    if (!is_syllable(syllable))
      return {};
    syllables.push_back(syllable);
    at = end;
  }
  return syllables;
}

class NotationReader {
public:
  NotationReader(std::string_view bytes, bool ends, bool line_starts)
      : bytes_(bytes), ends_(ends), characters_before_(!line_starts) {}

  NotatedBytes read() {
    const std::size_t scan_to = CutCharacter::whole_to(bytes_, ends_);
    std::size_t at = 0;
    std::size_t held = kNone;
    while (at < scan_to) {
      const utf8::Decoded decoded = utf8::decode(bytes_, at);
      if (decoded.valid && decoded.code_point == kReadingOpens) {
        const std::size_t next = after_opening(at, decoded);
        if (next == kNone) {
          held = at;
          break;
        }
        at = next;
        continue;
      }
      if (decoded.valid && decoded.code_point == kRunMark)
        start_run(at);
      else
        take(at, decoded);
      at += decoded.length;
    }
    if (held == kNone)
      held = at;
    if (ends_) {
      if (run_ != kNone)
        no_reading_after_run();
    } else {
      // What may start a notation waits for the bytes that settle it.
      if (run_ != kNone)
        held = std::min(held, run_);
      if (last_character_ != kNone && marks_after_last_ <= kMostMarksBeforeReading)
        held = std::min(held, last_character_);
    }
    emit(held, 0, 0);
    result_.read = held;
    return std::move(result_);
  }

private:
  // A character of the text, shown as written.
  void take(std::size_t at, const utf8::Decoded& decoded) {
    // A mark is part of the character before it, as the page shows it; in a run, of one of the
    // run's characters.
    const bool mark = decoded.valid && is_mark(decoded.code_point) &&
                      (run_ != kNone ? run_characters_ > 0 : characters_before_);
    if (mark) {
      ++marks_after_last_;
    } else {
      last_character_ = at;
      marks_after_last_ = 0;
      last_takes_none_ = !decoded.valid || is_blank(decoded.code_point) ||
                         is_control(decoded.code_point) ||
                         is_bidirectional_control(decoded.code_point);
      last_code_point_ = decoded.valid ? decoded.code_point : kUnknownCharacter;
    }
    characters_before_ = true;
    if (run_ == kNone)
      return;
    if (!mark && run_unreadable_ == 0 && !takes_reading(last_code_point_))
      run_unreadable_ = last_code_point_;
    run_characters_ += !mark;
    if (++run_columns_ > kMostRunColumns)
      no_reading_after_run();
  }

  void start_run(std::size_t at) {
    if (run_ != kNone)
      no_reading_after_run();
    run_ = at;
    run_columns_ = 0;
    run_characters_ = 0;
    run_unreadable_ = 0;
    last_character_ = kNone;
    characters_before_ = true;
  }

  // The ｜ and its run are text.
  void no_reading_after_run() {
    mistaken(run_, {.kind = NotationMistake::Kind::no_reading});
    run_ = kNone;
  }

  // What a 《 at `at` opens: a reading, a notation that does not fit, or text; where the text
  // goes on after it, or kNone where the bytes after it must come first.
  std::size_t after_opening(std::size_t at, const utf8::Decoded& decoded) {
    const std::size_t from = at + kNotationCharacterBytes;
    std::size_t end = from;
    while (end < bytes_.size() && end - from <= kMostReadingBytes && is_reading_byte(bytes_[end]))
      ++end;
    const std::string_view reading = bytes_.substr(from, end - from);
    if (reading.size() > kMostReadingBytes)
      return as_text(at, decoded);
    if (end == bytes_.size()) {
      if (!ends_)
        return kNone;
      if (syllables_of(reading).empty())
        return as_text(at, decoded);
      // The ｜ of a run, if any, is said with it.
      run_ = kNone;
      mistaken(at, {.kind = NotationMistake::Kind::unclosed, .reading = std::string(reading)});
      take(at, decoded);
      return from;
    }
    if (!ends_ && end + kNotationCharacterBytes > bytes_.size())
      return kNone;
    if (bytes_.substr(end, kNotationCharacterBytes) != kClosesBytes)
      return as_text(at, decoded);
    std::vector<std::string_view> syllables = syllables_of(reading);
    if (syllables.empty())
      return as_text(at, decoded);
    const auto count = static_cast<int>(syllables.size());
    const int hidden = 2 + static_cast<int>(reading.size()); // 《, ASCII, 》
    const std::size_t after = end + kNotationCharacterBytes;
    if (run_ != kNone) {
      if (run_characters_ != count) {
        const std::size_t run = run_;
        run_ = kNone;
        mistaken(run, {NotationMistake::Kind::count, std::string(reading), count, run_characters_});
        take(at, decoded);
        return from;
      }
      if (run_unreadable_ != 0) {
        const std::size_t run = run_;
        run_ = kNone;
        mistaken(run, {.kind = NotationMistake::Kind::takes_none,
                       .reading = std::string(reading),
                       .character = run_unreadable_});
        take(at, decoded);
        return from;
      }
      emit(run_, kRunMarkBytes.size(), 1);
      emit(at, after - at, hidden, std::move(syllables), true);
      run_ = kNone;
      last_character_ = kNone;
      return after;
    }
    if (last_character_ == kNone || last_takes_none_ ||
        marks_after_last_ > kMostMarksBeforeReading) {
      mistaken(at, {.kind = NotationMistake::Kind::no_character, .reading = std::string(reading)});
      take(at, decoded);
      return from;
    }
    if (!takes_reading(last_code_point_)) {
      mistaken(at, {.kind = NotationMistake::Kind::takes_none,
                    .reading = std::string(reading),
                    .character = last_code_point_});
      take(at, decoded);
      return from;
    }
    if (count != 1) {
      mistaken(at, {NotationMistake::Kind::count, std::string(reading), count, 1});
      take(at, decoded);
      return from;
    }
    emit(last_character_, 0, 0);
    emit(at, after - at, hidden, std::move(syllables), false);
    last_character_ = kNone;
    return after;
  }

  // A 《 that opens no reading: a character of the text, which ends the run of a ｜ before it.
  std::size_t as_text(std::size_t at, const utf8::Decoded& decoded) {
    if (run_ != kNone)
      no_reading_after_run();
    take(at, decoded);
    return at + decoded.length;
  }

  // A notation at `at` that does not fit: the text before it is a part, and it starts the next.
  void mistaken(std::size_t at, NotationMistake mistake) {
    emit(at, 0, 0);
    pending_ = std::move(mistake);
  }

  // The text shown up to `end`, then `hidden_bytes` of notation not shown.
  void emit(std::size_t end, std::size_t hidden_bytes, int hidden,
            std::vector<std::string_view> syllables = {}, bool run = false) {
    if (end == shown_from_ && hidden_bytes == 0 && !pending_)
      return;
    NotationPart& part = result_.parts.emplace_back();
    part.shown = bytes_.substr(shown_from_, end - shown_from_);
    part.syllables = std::move(syllables);
    part.run = run;
    part.hidden = hidden;
    part.mistake = std::move(pending_);
    pending_.reset();
    shown_from_ = end + hidden_bytes;
  }

  std::string_view bytes_;
  bool ends_;
  NotatedBytes result_;
  std::size_t shown_from_ = 0;             // where the text not yet in a part starts
  std::optional<NotationMistake> pending_; // of the part that starts at shown_from_
  // The pending ｜, if any: its run's columns and characters so far.
  std::size_t run_ = kNone;
  int run_columns_ = 0;
  int run_characters_ = 0;
  // The character a 《 after it would give its reading: the last since the last notation.
  std::size_t last_character_ = kNone;
  int marks_after_last_ = 0;
  bool last_takes_none_ = false; // a blank, a control or broken bytes take no reading
  char32_t last_code_point_ = 0; // U+FFFD for broken bytes
  char32_t run_unreadable_ = 0;  // the run's first character that takes no reading, if any
  bool characters_before_;       // a character stands before in the line, which a mark is part of
};

} // namespace

std::string described(const NotationMistake& mistake) {
  const std::string reading = "\u300A" + mistake.reading + "\u300B";
  switch (mistake.kind) {
    case NotationMistake::Kind::unclosed:
      return "the reading \u300A" + mistake.reading + " is not closed with \u300B; left as written";
    case NotationMistake::Kind::count:
      return "the reading " + reading + " has " + counted(mistake.syllables, "syllable") + " for " +
             counted(mistake.characters, "character") + "; left as written";
    case NotationMistake::Kind::no_character:
      return "the reading " + reading + " follows no character to give it to; left as written";
    case NotationMistake::Kind::takes_none:
      return "the reading " + reading + " is written for " + utf8::described(mistake.character) +
             ", which takes no reading; left as written";
    case NotationMistake::Kind::no_reading:
      break;
  }
  return "\uFF5C marks characters that no reading \u300A\u2026\u300B follows; left as written";
}

bool takes_reading(char32_t c) {
  if (is_han(c))
    return true;
  if (c < 0x80 || is_mark(c))
    return false;
  return std::none_of(std::begin(kNoReading), std::end(kNoReading),
                      [c](const auto& range) { return c >= range.first && c <= range.second; });
}

NotatedBytes read_notation(std::string_view bytes, bool ends, bool line_starts) {
  // Most lines hold no notation: they are one part.
  if (ends && bytes.find(kOpensBytes) == std::string_view::npos &&
      bytes.find(kRunMarkBytes) == std::string_view::npos) {
    NotatedBytes whole;
    whole.parts.emplace_back().shown = bytes;
    whole.read = bytes.size();
    return whole;
  }
  return NotationReader(bytes, ends, line_starts).read();
}

} // namespace kit
