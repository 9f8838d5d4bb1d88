// tarnavelo-kit text: a person's text to the program's t-input.txt.
#include "commands/commands.h"
#include "system/files.h"
#include "tarnavelo_readers.h"
#include "text/text_conversion.h"
#include "text/utf8.h"

namespace kit {

namespace {

// As in the ruby command, -o is required because its value is read without a has() test.
constexpr Option kOptions[] = {{"-o", true}, {"--from", true, kEncodingNames}, {"--replace"}};
constexpr std::string_view kRequired[] = {"-o"};

// Prepares the whole converted text in memory before it touches the output, so that a text with
// errors writes nothing and the summary can be made from the finished counts.
int text(const Arguments& arguments) {
  const std::string& input = arguments.operands[0];
  const std::string& output = arguments.value("-o");
  // Without --from the text is UTF-8 here, whereas the ruby command with a .dat dictionary takes
  // UTF-8 only when told to.
  const TextEncoding from =
      arguments.has("--from") ? encoding_named(arguments.value("--from")) : TextEncoding::utf8;
  const bool replace = arguments.has("--replace");
  Report report(standard_error());
  std::unique_ptr<InputFile> file = InputFile::open(input, report);
  if (!file)
    return 1;
  // Takes over the open file, so the pointer is empty afterwards; the name is passed separately.
  std::optional<PreparedText> text =
      prepare_text_file(std::move(file), input, from, replace, report);
  if (!text)
    return 1;
  const PreparedText& prepared = *text;
  // A text can come back although errors were reported. It is then used only to choose the hint,
  // and its bytes are not written.
  if (report.errors() > 0) {
    // The hint is given only where --replace would help: some characters could not be written and
    // the option was not given. For other errors it stays empty.
    std::string hint = prepared.unwritable.empty() || replace
                           ? ""
                           : " (--replace writes " + utf8::encode(kReplacementCharacter) +
                                 " for what code page 950 lacks)";
    report_nothing_written(report, input, output, hint);
    return 1;
  }
  // The first step that touches the output; every error in the text has returned by now.
  if (!write_file(output, prepared.bytes, arguments.inputs, report))
    return 1;
  std::string summary = "wrote " + output + ": " + counted(prepared.lines, "line");
  // Each further clause appears only if its count is above zero, so a text that needed no changes
  // is summed up by its number of lines alone.
  if (prepared.wrapped_lines > 0)
    summary += ", " + counted(prepared.wrapped_lines, "line") + " wrapped at " +
               std::to_string(tarnavelo::kCellsPerLine) + " characters";
  if (prepared.replaced > 0)
    summary += ", " + counted(prepared.replaced, "character") + " replaced with " +
               utf8::encode(kReplacementCharacter);
  if (prepared.readings_dropped > 0)
    summary +=
        ", " + counted(prepared.readings_dropped, "reading") + " written in the text left out";
  return answer(summary + "\n", report, Answer::summary, output);
}

} // namespace

// One operand, the INPUT that text() reads as operands[0]; the output comes through -o instead.
const Command kTextCommand = {
    .name = "text",
    .synopsis = "INPUT -o FILE [--from utf-8|cp950] [--replace]",
    .summary = "Turns the text INPUT into the text tarnavelo reads, FILE (t-input.txt).",
    .help = "INPUT is UTF-8 (a byte-order mark is dropped), or code page 950 with --from cp950.\n"
            "FILE is code page 950 (Big5) with CR LF line ends, one character a two-byte cell:\n"
            "half-width letters, digits and signs become their full-width forms (\" ' [ ] ^ `,\n"
            "whose forms code page 950 lacks, become “ or ”, ‘ or ’, 〔 〕 ︿ ‵), a blank or a\n"
            "tab a blank cell. Lines longer than 50 characters are wrapped; a text that passes\n"
            "5000 lines is refused, since tarnavelo reads no more.\n"
            "\n"
            "Readings written in a UTF-8 text (行《hong11》, ｜銀行《ngiun11 hong11》; see 'ruby\n"
            "--help') are dropped, and counted, and their characters kept: tarnavelo has no\n"
            "reading of one place, only its dictionary's. A notation that does not fit, or is\n"
            "for what takes no reading (punctuation, ASCII, symbols), is kept as written,\n"
            "with a warning.\n"
            "\n"
            "Every character that code page 950 lacks is listed with its line, column and code\n"
            "point, and then nothing is written, unless --replace is given.\n"
            "\n"
            "  -o FILE      the text to write; never INPUT\n"
            "  --from ENC   the encoding of INPUT: utf-8 (the default) or cp950\n"
            "  --replace    write \u25A1 for each character that code page 950 lacks\n",
    .options = kOptions,
    .operands = 1,
    .required = kRequired,
    .run = text,
};

} // namespace kit
