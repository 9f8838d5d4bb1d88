// Choosing the lookup, and what the program's lookup says of the text it is given.
#include "lookup/lookup.h"

#include "dictionary/dictionary_file.h"
#include "lookup/program_lookup.h"
#include "lookup/source_lookup.h"
#include "text/cp950.h"
#include "text/program_lines.h"
#include "text/text_conversion.h"
#include "text/utf8.h"

namespace kit {

namespace {

using tarnavelo::kCellsPerLine;
using tarnavelo::kMaxLines;

// What the program never reads of its text, said so that nothing is left out unsaid.
void note_unread(const std::string& path, std::string_view bytes, Report& report) {
  std::vector<std::string_view> lines = split_lines(bytes);
  // Lines past the limit are told of once, at the first of them, with their number; the loop below
  // stops at the same limit, so a long line among them is not told of again.
  if (static_cast<int>(lines.size()) > kMaxLines)
    report.note({path, kMaxLines + 1},
                "tarnavelo reads the first " + std::to_string(kMaxLines) + " lines; " +
                    counted(static_cast<int>(lines.size()) - kMaxLines, "more line") +
                    " are not looked at");
  int long_lines = 0;
  int first_long = 0;
  for (int i = 0; i < static_cast<int>(lines.size()) && i < kMaxLines; ++i) {
    // The limit is in bytes, two to a cell, so a line of exactly 2 * kCellsPerLine bytes is not
    // long. The count goes up only for a long line, and is still 0 at the first, whose number,
    // from 1, is kept.
    if (lines[i].size() > static_cast<std::size_t>(2 * kCellsPerLine) && long_lines++ == 0)
      first_long = i + 1;
  }
  if (long_lines > 0)
    report.note({path, first_long, 2 * kCellsPerLine + 1},
                "tarnavelo reads " + std::to_string(kCellsPerLine) +
                    " cells of a line and not what follows here (" + counted(long_lines, "line") +
                    " that long)");
}

// The text as the program reads it: its own text, or a UTF-8 text converted in memory.
std::optional<std::string> program_text(Inputs& inputs, const LookupRequest& request,
                                        Report& report) {
  if (!request.from_utf8) {
    std::optional<std::string> bytes = read_all(inputs, request.text, report);
    if (!bytes)
      return std::nullopt;
    // Bytes that also pass as code page 950 raise no warning. The warning stops nothing: the text
    // goes on as it is.
    if (utf8::is_text_beyond_ascii(*bytes) && !cp950::is_text(*bytes))
      report.warning({request.text}, "the text looks saved as UTF-8, which is read here as code "
                                     "page 950 (Big5) and comes out garbled; give --from utf-8");
    note_unread(request.text, *bytes, report);
    return bytes;
  }
  std::unique_ptr<ByteInput> input = inputs.open(request.text, report);
  std::optional<PreparedText> prepared =
      input ? prepare_text_file(std::move(input), request.text, TextEncoding::utf8, request.replace,
                                report)
            : std::nullopt;
  // The report is the caller's and has been through the dictionary's loading too, so an error
  // counted there ends the lookup here even when the text was prepared.
  if (!prepared || report.errors() > 0) {
    report_nothing_written(report, request.text, request.output);
    return std::nullopt;
  }
  if (prepared->readings_dropped > 0)
    report.note({request.text}, counted(prepared->readings_dropped, "reading") +
                                    " written in the text left out: tarnavelo's dictionary "
                                    "gives a character its readings wherever it stands");
  // The bytes are a member of a local, which a plain return would copy; hence the move.
  return std::move(prepared->bytes);
}

// The program's text, looked up whole, given a line at a time.
class ProgramLines final : public AnnotatedLines {
public:
  explicit ProgramLines(AnnotatedText text) : text_(std::move(text)) {}

  bool next(AnnotatedLine& line, Report&) override {
    if (next_ == text_.lines.size())
      return false;
    // The line is moved out, so the text can be gone through only once; past the end, next() keeps
    // returning false.
    line = std::move(text_.lines[next_++]);
    return true;
  }
  // Reading and annotating are over before this object exists, and what fails there gives a null
  // pointer instead.
  bool failed() const override { return false; }

private:
  AnnotatedText text_;
  std::size_t next_ = 0;
};

// The dictionary comes before the text, so that a dictionary that fails leaves the text unopened.
// Each step that fails returns null.
std::unique_ptr<AnnotatedLines> look_up_as_the_program(Inputs& inputs, const LookupRequest& request,
                                                       Report& report) {
  std::optional<std::string> bytes = read_all(inputs, request.dictionary, report);
  if (!bytes)
    return nullptr;
  std::optional<DictionaryFile> dictionary =
      load_dictionary_file(std::move(*bytes), request.dictionary, report);
  if (!dictionary)
    return nullptr;
  std::optional<std::string> text_bytes = program_text(inputs, request, report);
  if (!text_bytes)
    return nullptr;
  // The whole text is annotated here, so what this says is in the report before the first line is
  // taken.
  std::optional<AnnotatedText> text =
      annotate_program_text(dictionary->loaded, *text_bytes, request.text, report);
  if (!text)
    return nullptr;
  auto lines = std::make_unique<ProgramLines>(std::move(*text));
  // The program's dictionary says nothing of where its readings come from.
  lines->origins = {{request.dictionary, "", ""}};
  return lines;
}

} // namespace

std::unique_ptr<AnnotatedLines> look_up(Inputs& inputs, const LookupRequest& request,
                                        Report& report) {
  // On this path the request's added sources, text report, text readings and kept lookups play no
  // part; they go only to source_lines below.
  if (names_program_dictionary(request.dictionary))
    return look_up_as_the_program(inputs, request, report);
  return source_lines(inputs, {request.dictionary, request.added}, request.text, report,
                      request.text_report, request.text_readings, request.kept);
}

} // namespace kit
