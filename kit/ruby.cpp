// tarnavelo-kit ruby: the text with each reading above its character, as an HTML page; from the
// program's text, or from a person's UTF-8 text converted on the way.
#include "commands.h"
#include "dictionary_file.h"
#include "files.h"
#include "program_reads.h"
#include "ruby_page.h"
#include "tarnavelo.h"
#include "tarnavelo_index.h"
#include "text_conversion.h"
#include "utf8.h"

namespace kit {

namespace {

constexpr Option kOptions[] = {{"-o", true}, {"--from", true, kEncodingNames}, {"--replace"}};
constexpr std::string_view kRequired[] = {"-o"};

// The program's text from a person's: the conversion's mistakes said as the text command says
// them; nothing after one.
std::optional<std::string> converted_text(const std::string& input, bool replace, Report& report) {
  std::optional<std::string> bytes = read_file(input, report);
  if (!bytes)
    return std::nullopt;
  PreparedText prepared = prepare_text(*bytes, TextEncoding::utf8, replace);
  report_conversion_mistakes(prepared, input, replace, report);
  if (report.errors() > 0)
    return std::nullopt;
  return std::move(prepared.bytes);
}

int ruby(const Arguments& arguments) {
  const std::string& dictionary = arguments.operands[0];
  const std::string& text_file = arguments.operands[1];
  const std::string& output = arguments.value("-o");
  Report report;
  const bool from_utf8 =
      arguments.has("--from") && encoding_named(arguments.value("--from")) == TextEncoding::utf8;
  if (!read_and_load_dictionary(dictionary, report))
    return 1;
  tarnavelo::index_chars(tarnavelo::chars);
  std::optional<TemporaryFile> converted;
  std::string read_from = text_file;
  if (from_utf8) {
    std::optional<std::string> bytes =
        converted_text(text_file, arguments.has("--replace"), report);
    if (!bytes) {
      report.error({text_file},
                   counted(report.errors(), "mistake") + "; " + output + " not written");
      return 1;
    }
    converted = TemporaryFile::holding(*bytes, report);
    if (!converted)
      return 1;
    read_from = converted->path();
  } else if (!is_readable_file(text_file, report)) {
    return 1;
  }
  TextRead text = read_text(read_from);
  if (text.failure) {
    report.error({text_file}, "tarnavelo cannot read the text; it would end abnormally with \"" +
                                  text.failure->message + "\"");
    return 1;
  }
  std::string page = ruby_page(text.lines, {text_file, dictionary});
  if (!write_file(output, page, {dictionary, text_file}, report))
    return 1;
  return answer("wrote " + output + ": " + counted(text.lines, "line") + "\n", report);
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
