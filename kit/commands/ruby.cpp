// tarnavelo-kit ruby: a text with each reading above its character, as an HTML page; looked up
// as the program looks it up (its dictionary and its text, or a UTF-8 text converted on the
// way), or in a dictionary source, words and all.
#include "commands/commands.h"
#include "dictionary/dictionary_file.h"
#include "dictionary/program_reads.h"
#include "lookup/program_lookup.h"
#include "lookup/source_lookup.h"
#include "page/ruby_page.h"
#include "system/files.h"
#include "text/cp950.h"
#include "text/text_conversion.h"
#include "text/utf8.h"

namespace kit {

namespace {

constexpr Option kOptions[] = {{"-o", true}, {"--from", true, kEncodingNames}, {"--replace"}};
constexpr std::string_view kRequired[] = {"-o"};

// The text as the program reads it: its own text, or a UTF-8 text converted in memory.
std::optional<std::string> program_text(const std::string& text_file, bool from_utf8, bool replace,
                                        const std::string& output, Report& report) {
  if (!from_utf8) {
    std::optional<std::string> bytes = read_file(text_file, report);
    if (bytes && utf8::is_text_beyond_ascii(*bytes) && !cp950::is_text(*bytes))
      report.warning({text_file}, "the text looks saved as UTF-8, which is read here as code "
                                  "page 950 (Big5) and comes out garbled; give --from utf-8");
    return bytes;
  }
  std::optional<PreparedText> prepared =
      prepare_text_file(text_file, TextEncoding::utf8, replace, report);
  if (!prepared || report.errors() > 0) {
    report_nothing_written(report, text_file, output);
    return std::nullopt;
  }
  return std::move(prepared->bytes);
}

// The program's readings: its dictionary, and the text it would read.
std::optional<AnnotatedText> looked_up_as_the_program(const Arguments& arguments, bool from_utf8,
                                                      Report& report) {
  const std::string& dictionary = arguments.operands[0];
  const std::string& text_file = arguments.operands[1];
  std::optional<LoadedDictionary> loaded = load_dictionary_file(dictionary, report);
  if (!loaded)
    return std::nullopt;
  std::optional<std::string> text_bytes =
      program_text(text_file, from_utf8, arguments.has("--replace"), arguments.value("-o"), report);
  if (!text_bytes)
    return std::nullopt;
  return annotate_program_text(*loaded, *text_bytes, text_file, report);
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
  Report report;
  std::optional<AnnotatedText> text = program
                                          ? looked_up_as_the_program(arguments, from_utf8, report)
                                          : annotate_with_source(dictionary, text_file, report);
  if (!text)
    return 1;
  std::string page = ruby_page(*text, {text_file, dictionary});
  if (!write_file(output, page, {dictionary, text_file}, report))
    return 1;
  return answer("wrote " + output + ": " +
                    counted(static_cast<long long>(text->lines.size()), "line") + "\n",
                report);
}

} // namespace

const Command kRubyCommand = {
    .name = "ruby",
    .synopsis = "DICTIONARY TEXT -o PAGE [--from cp950|utf-8] [--replace]",
    .summary = "Writes TEXT with each reading above its character, as the HTML page PAGE.",
    .help = "PAGE is a standalone UTF-8 page, without scripts or outside resources, one\n"
            "paragraph a line of the text: each character with readings in HTML ruby, the\n"
            "first reading above it and the others beside it, smaller; a Han character without\n"
            "a reading with a dotted line under it.\n"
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
            "character kept. At each point the longest word of the source that starts there is\n"
            "taken, each of its characters with the word's syllable for it; any other character\n"
            "shows its readings in the source's order.\n"
            "\n"
            "  -o PAGE      the page to write; never DICTIONARY or TEXT\n"
            "  --from ENC   the encoding of TEXT: cp950 (the default with a .dat dictionary) or\n"
            "               utf-8 (the only one with a source)\n"
            "  --replace    with --from utf-8 and a .dat dictionary: write \u25A1 for what code\n"
            "               page 950 lacks\n",
    .options = kOptions,
    .operands = 2,
    .required = kRequired,
    .run = ruby,
};

} // namespace kit
