// tarnavelo-kit ruby: the text with each reading above its character, as an HTML page; from the
// program's text, or from a person's UTF-8 text converted on the way.
#include "commands.h"
#include "cp950.h"
#include "dictionary_file.h"
#include "files.h"
#include "program_reads.h"
#include "ruby_page.h"
#include "text_conversion.h"
#include "utf8.h"

namespace kit {

namespace {

constexpr Option kOptions[] = {{"-o", true}, {"--from", true, kEncodingNames}, {"--replace"}};
// ruby() reads the value of -o without asking whether it was given, so -o has to stay in this
// list.
constexpr std::string_view kRequired[] = {"-o"};

// The text as the program reads it: its own text, or a UTF-8 text converted in memory.
std::optional<std::string> program_text(const std::string& text_file, bool from_utf8, bool replace,
                                        const std::string& output, Report& report) {
  if (!from_utf8) {
    std::optional<std::string> bytes = read_file(text_file, report);
    // Only a warning: the bytes are still returned and the run goes on. Both tests must hold, so
    // plain ASCII, or bytes that also pass as code page 950, raise nothing.
    if (bytes && utf8::is_text_beyond_ascii(*bytes) && !cp950::is_text(*bytes))
      report.warning({text_file}, "the text looks saved as UTF-8, which is read here as code "
                                  "page 950 (Big5) and comes out garbled; give --from utf-8");
    return bytes;
  }
  std::optional<PreparedText> prepared =
      prepare_text_file(text_file, TextEncoding::utf8, replace, report);
  // A conversion may hand back a text and still have counted errors, so the count is tested as
  // well as the result. Either way the closing message names the output as not written and the
  // caller gets nothing.
  if (!prepared || report.errors() > 0) {
    report_nothing_written(report, text_file, output);
    return std::nullopt;
  }
  // The bytes are a member of a local, which a return would copy without the explicit move.
  return std::move(prepared->bytes);
}

// Takes both operands by index without checking how many there are, relying on the two that
// kRubyCommand declares. Each step that fails returns before write_file is reached, so a mistake
// in the options, the dictionary or the text leaves PAGE as it was.
int ruby(const Arguments& arguments) {
  const std::string& dictionary = arguments.operands[0];
  const std::string& text_file = arguments.operands[1];
  const std::string& output = arguments.value("-o");
  Report report;
  const bool from_utf8 =
      arguments.has("--from") && encoding_named(arguments.value("--from")) == TextEncoding::utf8;
  // Checked before either input is read, so this mistake of use is answered without loading the
  // dictionary.
  if (arguments.has("--replace") && !from_utf8)
    return usage_mistake(kRubyCommand, "option '--replace' needs '--from utf-8'");
  std::optional<LoadedDictionary> loaded = load_dictionary_file(dictionary, report);
  if (!loaded)
    return 1;
  std::optional<std::string> text_bytes =
      program_text(text_file, from_utf8, arguments.has("--replace"), output, report);
  if (!text_bytes)
    return 1;
  // From here on the text is bytes in memory, the same for both encodings; text_file is passed
  // along to name it in messages.
  std::unique_ptr<tarnavelo::TextGrid> text = read_text_reported(*text_bytes, text_file, report);
  if (!text)
    return 1;
  auto index = index_of(*loaded->tables);
  std::string page = ruby_page({*text, *loaded->tables, *index}, {text_file, dictionary});
  // The page is complete in memory by now. The two inputs go along as the paths the output must
  // not be, which the help states for -o.
  if (!write_file(output, page, {dictionary, text_file}, report))
    return 1;
  return answer("wrote " + output + ": " + counted(text->lines, "line") + "\n", report);
}

} // namespace

const Command kRubyCommand = {
    .name = "ruby",
    .synopsis = "DICTIONARY TEXT -o PAGE [--from cp950|utf-8] [--replace]",
    .summary = "Writes TEXT with each reading above its character, as the HTML page PAGE.",
    .help = "The readings are tarnavelo's: the same lookup in DICTIONARY (t-grid1.dat), in the\n"
            "dictionary's order. PAGE is a standalone UTF-8 page, without scripts or outside\n"
            "resources, one paragraph a line of the text: each character with readings in HTML\n"
            "ruby, the first reading above it and the others beside it, smaller; a Han\n"
            "character without a reading with a dotted line under it.\n"
            "\n"
            "TEXT is tarnavelo's text (t-input.txt, code page 950), or, with --from utf-8, a\n"
            "UTF-8 text converted on the way as 'tarnavelo-kit text' converts it.\n"
            "\n"
            "  -o PAGE      the page to write; never DICTIONARY or TEXT\n"
            "  --from ENC   the encoding of TEXT: cp950 (the default) or utf-8\n"
            "  --replace    with --from utf-8: write \u25A1 for what code page 950 lacks\n",
    .options = kOptions,
    .operands = 2,
    .required = kRequired,
    .run = ruby,
};

} // namespace kit
