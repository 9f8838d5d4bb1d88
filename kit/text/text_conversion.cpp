// The conversion, a character at a time.
#include "text/text_conversion.h"

#include "system/files.h"
#include "system/report.h"
#include "tarnavelo_readers.h"
#include "text/characters.h"
#include "text/cp950.h"
#include "text/person_file.h"
#include "text/utf8.h"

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
    int line_number = 0;
    while (!input.empty() && !text_.past_last_line) {
      std::string_view line = take_line(input);
      convert_line(line, ++line_number);
    }
    return std::move(text_);
  }

private:
  void convert_line(std::string_view line, int line_number) {
    if (line_number == 1 && from_ == TextEncoding::utf8)
      line = without_byte_order_mark(line);
    cells_ = 0;
    bool wrapped = false;
    start_line({line_number, 1});
    int column = 0;
    char32_t before = 0;
    for (std::size_t at = 0; at < line.size() && !text_.past_last_line;) {
      Taken taken = take(line, at, from_);
      ++column;
      std::string_view bytes = line.substr(at, taken.length);
      at += taken.length;
      std::string cell = cell_for(taken, bytes, before, {line_number, column});
      before = taken.valid ? taken.code_point : kUnknownCharacter;
      if (cell.empty())
        continue;
      if (cells_ == tarnavelo::kCellsPerLine) {
        end_line();
        start_line({line_number, column});
        cells_ = 0;
        wrapped = true;
      }
      text_.bytes += cell;
      ++cells_;
    }
    end_line();
    text_.wrapped_lines += wrapped;
  }

  // The cell of a character; empty when it has none.
  std::string cell_for(const Taken& taken, std::string_view bytes, char32_t before,
                       TextPlace place) {
    char32_t c = taken.code_point;
    if (!taken.valid)
      return unwritable(place, [&] {
        return bytes_not_in(bytes, from_ == TextEncoding::utf8 ? "UTF-8" : "code page 950");
      });
    if (taken.kept)
      return std::string(bytes);
    if (c == ' ' || c == '\t')
      return "  ";
    char32_t shown = is_printable_ascii(c) ? full_width_form(c, before) : c;
    std::uint16_t code = shown < 0x80 ? 0 : cp950::encode(shown);
    if (code == 0)
      return unwritable(
          place, [&] { return utf8::described(c) + " has no code in code page 950 (Big5)"; });
    return std::string(cell_of(code).view());
  }

  // Counts what cannot be written, and keeps what a report shows of it, made only then.
  template <class What> std::string unwritable(TextPlace place, What what) {
    if (text_.unwritable.size() < static_cast<std::size_t>(kMostMessages))
      text_.unwritable.push_back({place, what()});
    ++text_.unwritable_count;
    if (!replace_)
      return {};
    ++text_.replaced;
    return std::string(cell_of(cp950::encode(kReplacementCharacter)).view());
  }

  void start_line(TextPlace place) {
    if (text_.lines == tarnavelo::kMaxLines)
      text_.past_last_line = place;
  }

  void end_line() {
    if (text_.past_last_line)
      return;
    text_.bytes += kFileLineEnd;
    ++text_.lines;
  }

  TextEncoding from_;
  bool replace_;
  PreparedText text_;
  int cells_ = 0;
};

} // namespace

PreparedText prepare_text(std::string_view input, TextEncoding from, bool replace) {
  return Converter(from, replace).run(input);
}

std::optional<PreparedText> prepare_text_file(const std::string& path, TextEncoding from,
                                              bool replace, Report& report) {
  std::optional<std::string> bytes = read_file(path, report);
  if (!bytes)
    return std::nullopt;
  // A UTF-16 file is one mistake; its bytes are not converted.
  if (!person_text(*bytes, path, "text", report))
    return PreparedText{};
  PreparedText prepared = prepare_text(*bytes, from, replace);
  report_conversion_mistakes(prepared, path, replace, report);
  return prepared;
}

void report_conversion_mistakes(const PreparedText& text, std::string_view input, bool replace,
                                Report& report) {
  for (const Unwritable& character : text.unwritable) {
    Place place{input, character.place.line, character.place.column};
    if (replace)
      report.note(place, character.what + "; written as " + utf8::encode(kReplacementCharacter));
    else
      report.error(place, character.what);
  }
  report.count_unshown(
      {input}, text.unwritable_count - static_cast<long long>(text.unwritable.size()), replace);
  if (text.past_last_line)
    report.error({input, text.past_last_line->line, text.past_last_line->column},
                 "the text passes " + std::to_string(tarnavelo::kMaxLines) +
                     " lines here, and tarnavelo reads no more; split the text");
}

} // namespace kit
