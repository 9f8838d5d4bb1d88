// tarnavelo-kit ruby: a text with each reading above its character, as an HTML page; looked up
// as the program looks it up (its dictionary and its text, or a UTF-8 text converted on the
// way), or in a dictionary source, words and all.
#include "commands/commands.h"
#include "dictionary/dictionary_file.h"
#include "lookup/lookup.h"
#include "page/ruby_page.h"
#include "system/files.h"
#include "text/text_conversion.h"

namespace kit {

namespace {

constexpr Option kOptions[] = {
    {"-o", true}, {"--from", true, kEncodingNames}, {"--replace"}, {"--add", true, {}, true}};
constexpr std::string_view kRequired[] = {"-o"};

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
  const std::vector<std::string> added = arguments.all("--add");
  if (program && !added.empty())
    return usage_mistake(kRubyCommand, "option '--add' adds a source to a source, not to a .dat "
                                       "dictionary");
  Report report;
  std::optional<AnnotatedText> text = look_up({.dictionary = dictionary,
                                               .text = text_file,
                                               .from_utf8 = from_utf8,
                                               .replace = arguments.has("--replace"),
                                               .output = output,
                                               .added = added},
                                              report);
  if (!text)
    return 1;
  std::vector<std::string> inputs = {dictionary, text_file};
  inputs.insert(inputs.end(), added.begin(), added.end());
  std::string page = ruby_page(*text, {text_file, dictionary, added});
  if (!write_file(output, page, inputs, report))
    return 1;
  return answer("wrote " + output + ": " +
                    counted(static_cast<long long>(text->lines.size()), "line") + "\n",
                report);
}

} // namespace

const Command kRubyCommand = {
    .name = "ruby",
    .synopsis = "DICTIONARY TEXT -o PAGE [--from cp950|utf-8] [--replace] [--add SOURCE]...",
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
            "character kept. Each line is split into the source's words and single characters\n"
            "so that the pieces are fewest; where two splits have as few, the one whose words\n"
            "stand further right (出 差錯, not 出差 錯). Each character of a word shows the\n"
            "word's syllable for it, then those of the word's other readings; any other\n"
            "character shows its readings in the source's order, but the one the source's\n"
            "words give it beside the same neighbour, or at the same place in a word, first.\n"
            "\n"
            "  -o PAGE      the page to write; never DICTIONARY or TEXT\n"
            "  --from ENC   the encoding of TEXT: cp950 (the default with a .dat dictionary) or\n"
            "               utf-8 (the only one with a source)\n"
            "  --replace    with --from utf-8 and a .dat dictionary: write \u25A1 for what code\n"
            "               page 950 lacks\n"
            "  --add SOURCE a source of your own on top of DICTIONARY (a source), repeatable: its\n"
            "               readings of a character come first, its word replaces the same\n"
            "               word, its new characters and words join\n",
    .options = kOptions,
    .operands = 2,
    .required = kRequired,
    .run = ruby,
};

} // namespace kit
