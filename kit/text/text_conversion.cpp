// The conversion, a character at a time.
#include "text/text_conversion.h"

#include "messages/report.h"
#include "tarnavelo_readers.h"
#include "text/characters.h"
#include "text/cp950.h"
#include "text/cut_character.h"
#include "text/ruby_notation.h"
#include "text/user_file.h"
#include "text/user_lines.h"
#include "text/utf8.h"

#include <memory>
#include <optional>

namespace kit {

namespace {

constexpr char32_t kFullWidthOffset = 0xFF01 - 0x21;

// A character of the input, or bytes that are not one in the input's encoding.
struct Taken {
  char32_t code_point;
  std::size_t length;
  bool valid;
  bool kept = false; // a code page 950 code the table lacks, kept as it is
};

Taken take(std::string_view line, std::size_t at, TextEncoding from) {
  if (from == TextEncoding::utf8) {
    utf8::Decoded decoded = utf8::decode(line, at);
    return {decoded.code_point, decoded.length, decoded.valid};
  }
  auto lead = static_cast<unsigned char>(line[at]);
  if (lead < 0x80)
    return {lead, 1, true};
  if (lead == 0x80 || lead == 0xFF || at + 1 == line.size() ||
      !cp950::is_trail_byte(static_cast<unsigned char>(line[at + 1])))
    return {lead, 1, false};
  char32_t code_point = cp950::decode(lead, static_cast<unsigned char>(line[at + 1]));
  return {code_point, 2, true, code_point == 0};
}

bool opens(char32_t before) {
  return before == 0 || before == ' ' || before == '\t' || before == '(' || before == '[' ||
         before == '{' || before == '<';
}

// The character that stands in the program's text for printable ASCII.
char32_t full_width_form(char32_t ascii, char32_t before) {
  for (const AsciiStandIn& stand_in : kAsciiStandIns) {
    if (static_cast<char32_t>(stand_in.ascii) == ascii)
      return opens(before) ? stand_in.opening : stand_in.closing;
  }
  return ascii + kFullWidthOffset;
}

class Converter {
public:
  Converter(TextEncoding from, bool replace) : from_(from), replace_(replace) {}

  PreparedText run(std::string_view input) {
    while (!input.empty() && !done())
      convert_piece(take_line(input), true);
    return result();
  }

  // A line's bytes, or a piece of them, cut anywhere, in turn, the last with `ends`; none after
  // the text passes the program's last line.
  void convert_piece(std::string_view bytes, bool ends) {
    if (!in_line_) {
      in_line_ = true;
      ++line_number_;
      if (line_number_ == 1 && from_ == TextEncoding::utf8)
        bytes = without_byte_order_mark(bytes);
      cells_ = 0;
      wrapped_ = false;
      start_line({line_number_, 1});
      column_ = 0;
      before_ = 0;
    }
    bytes = cut_character_.joined(bytes);
    // A UTF-8 text's readings written in it are dropped, and what they do not fit said.
    std::size_t read = 0;
    if (from_ == TextEncoding::utf8) {
      const NotatedBytes notated = read_notation(bytes, ends, column_ == 0);
      for (const NotationPart& part : notated.parts) {
        if (text_.past_last_line)
          break;
        if (part.mistake)
          unfit(*part.mistake);
        text_.readings_dropped += !part.syllables.empty();
        convert_characters(part.shown, part.shown.size());
        column_ += part.hidden;
      }
      read = notated.read;
    } else {
      read = convert_characters(bytes, CutCharacter::whole_to(bytes, ends));
    }
    // Before the line's end, the start of a character (or of a notation) may be left.
    cut_character_.keep(bytes, read);
    if (ends || text_.past_last_line) {
      end_line();
      text_.wrapped_lines += wrapped_;
      in_line_ = false;
      cut_character_.clear();
    }
  }

  bool done() const { return text_.past_last_line.has_value(); }
  PreparedText result() { return std::move(text_); }

private:
  // Converts the characters of `bytes` that start before `to`, until the text passes the
  // program's last line; how far.
  std::size_t convert_characters(std::string_view bytes, std::size_t to) {
    std::size_t at = 0;
    while (at < to && !text_.past_last_line) {
      Taken taken = take(bytes, at, from_);
      ++column_;
      std::string_view character = bytes.substr(at, taken.length);
      at += taken.length;
      std::optional<tarnavelo::Cell> cell =
          cell_for(taken, character, before_, {line_number_, column_});
      before_ = taken.valid ? taken.code_point : kUnknownCharacter;
      if (!cell)
        continue;
      if (cells_ == tarnavelo::kCellsPerLine) {
        end_line();
        start_line({line_number_, column_});
        cells_ = 0;
        wrapped_ = true;
      }
      text_.bytes += cell->view();
      ++cells_;
    }
    return at;
  }

  void unfit(const NotationMistake& mistake) {
    if (text_.unfit_notations.size() < static_cast<std::size_t>(kMostMessages))
      text_.unfit_notations.push_back({{line_number_, column_ + 1}, described(mistake)});
    ++text_.unfit_notation_count;
  }

  // The cell of a character; nothing when it has none.
  std::optional<tarnavelo::Cell> cell_for(const Taken& taken, std::string_view bytes,
                                          char32_t before, TextPlace place) {
    char32_t c = taken.code_point;
    if (!taken.valid)
      return unwritable(place, [&] {
        return bytes_not_in(bytes, from_ == TextEncoding::utf8 ? "UTF-8" : "code page 950");
      });
    if (taken.kept)
      return tarnavelo::Cell{{bytes[0], bytes[1]}};
    if (c == ' ' || c == '\t')
      return tarnavelo::Cell{{' ', ' '}};
    char32_t shown = is_printable_ascii(c) ? full_width_form(c, before) : c;
    std::uint16_t code = shown < 0x80 ? 0 : cp950::encode(shown);
    if (code == 0)
      return unwritable(
          place, [&] { return utf8::described(c) + " has no code in code page 950 (Big5)"; });
    return cell_of(code);
  }

  // Counts what cannot be written, and keeps what a report shows of it, made only then.
  template <class What> std::optional<tarnavelo::Cell> unwritable(TextPlace place, What what) {
    if (text_.unwritable.size() < static_cast<std::size_t>(kMostMessages))
      text_.unwritable.push_back({place, what()});
    ++text_.unwritable_count;
    if (!replace_)
      return std::nullopt;
    ++text_.replaced;
    return cell_of(cp950::encode(kReplacementCharacter));
  }

  void start_line(TextPlace place) {
    if (text_.lines == tarnavelo::kMaxLines)
      text_.past_last_line = place;
  }

  void end_line() {
    if (text_.past_last_line)
      return;
    text_.bytes += tarnavelo::kFileLineEnd;
    ++text_.lines;
  }

  TextEncoding from_;
  bool replace_;
  PreparedText text_;
  // The line being converted.
  bool in_line_ = false;
  int line_number_ = 0;
  int column_ = 0;
  char32_t before_ = 0;
  int cells_ = 0;
  bool wrapped_ = false;
  CutCharacter cut_character_;
};

} // namespace

PreparedText prepare_text(std::string_view input, TextEncoding from, bool replace) {
  return Converter(from, replace).run(input);
}

std::optional<PreparedText> prepare_text_file(std::unique_ptr<ByteInput> input,
                                              const std::string& path, TextEncoding from,
                                              bool replace, Report& report) {
  // Read a piece of a line at a time, and no further than the program's last line: the text's
  // memory is that of the program's text. The byte order mark is the conversion's to drop.
  bool saved_as_utf16 = false;
  std::unique_ptr<UserLines> lines = UserLines::open(
      std::move(input), path, "text", report, UserLines::ByteOrderMark::kept, &saved_as_utf16);
  // A UTF-16 file is one mistake; its bytes are not converted.
  if (!lines)
    return saved_as_utf16 ? std::optional(PreparedText{}) : std::nullopt;
  Converter converter(from, replace);
  while (!converter.done()) {
    std::optional<LinePiece> piece = lines->next(report);
    if (!piece)
      break;
    converter.convert_piece(piece->bytes, piece->ends);
  }
  if (lines->failed())
    return std::nullopt;
  PreparedText prepared = converter.result();
  report_conversion_mistakes(prepared, path, replace, report);
  return prepared;
}

void report_conversion_mistakes(const PreparedText& text, std::string_view input, bool replace,
                                Report& report) {
  auto before = [](const Unwritable& a, const Unwritable& b) {
    return a.place.line != b.place.line ? a.place.line < b.place.line
                                        : a.place.column < b.place.column;
  };
  std::size_t unfit = 0;
  for (std::size_t unwritable = 0;
       unwritable < text.unwritable.size() || unfit < text.unfit_notations.size();) {
    if (unfit < text.unfit_notations.size() &&
        (unwritable == text.unwritable.size() ||
         before(text.unfit_notations[unfit], text.unwritable[unwritable]))) {
      const Unwritable& notation = text.unfit_notations[unfit++];
      report.warning({input, notation.place.line, notation.place.column}, notation.what);
      continue;
    }
    const Unwritable& character = text.unwritable[unwritable++];
    Place place{input, character.place.line, character.place.column};
    if (replace)
      report.note(place, character.what + "; written as " + utf8::encode(kReplacementCharacter));
    else
      report.error(place, character.what);
  }
  report.count_unshown(
      {input}, text.unwritable_count - static_cast<long long>(text.unwritable.size()), replace);
  report.count_unshown(
      {input}, text.unfit_notation_count - static_cast<long long>(text.unfit_notations.size()),
      true);
  if (text.past_last_line)
    report.error({input, text.past_last_line->line, text.past_last_line->column},
                 "the text passes " + std::to_string(tarnavelo::kMaxLines) +
                     " lines here, and tarnavelo reads no more; split the text");
}

} // namespace kit
