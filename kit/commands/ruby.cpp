// tarnavelo-kit ruby: a text with each reading above its character, as an HTML page; looked up
// as the program looks it up (its dictionary and its text, or a UTF-8 text converted on the
// way), or in a dictionary source, words and all.
#include "commands/commands.h"
#include "dictionary/dictionary_file.h"
#include "page/font_coverage.h"
#include "page/ruby_run.h"
#include "system/files.h"
#include "text/text_conversion.h"

#include <memory>
#include <variant>

namespace kit {

namespace {

// The two values --lang may take. Only "en" is compared in ruby(), so "zh" and a missing option
// both leave the request's language as RubyRequest initialises it.
constexpr std::string_view kLanguageNames[] = {"zh", "en"};

// The entries marked as input name further files that the command reads; -o is not marked, since
// it names the file to be written. A list in third place, such as kEncodingNames, holds the names
// the option's value is chosen from.
constexpr Option kOptions[] = {
    {"-o", true},
    {"--from", true, kEncodingNames},
    {"--replace"},
    {.name = "--add", .takes_value = true, .repeatable = true, .input = true},
    {"--accent", true, kAccentNames},
    {"--marks"},
    {"--sandhi"},
    {.name = "--mark-table", .takes_value = true, .input = true},
    {.name = "--also", .takes_value = true, .input = true},
    {"--doubtful"},
    {"--title", true},
    {"--lang", true, kLanguageNames}};
// ruby() takes the value of -o without asking has() first, so the option has to stay in this list.
constexpr std::string_view kRequired[] = {"-o"};

// Works in three stages. Combinations of options that make no sense are refused first, before any
// file is opened; then the options become a RubyRequest, from which RubyRun::prepare makes a run;
// last the run writes the page to an output file, which is committed only when the writing has
// succeeded. A mistake in the options returns what usage_mistake gives, a failure while writing
// returns 1.
int ruby(const Arguments& arguments) {
  const std::string& dictionary = arguments.operands[0];
  const std::string& text_file = arguments.operands[1];
  const std::string& output = arguments.value("-o");
  // Decided by the name alone, without a look into the file. Nearly every check below depends on
  // it, because a .dat dictionary and a source allow different options.
  const bool program = names_program_dictionary(dictionary);
  // True only where --from utf-8 is given in so many words. With a source and no --from it stays
  // false although the text is UTF-8, so false does not by itself mean code page 950; it has to be
  // read together with the kind of dictionary.
  const bool from_utf8 =
      arguments.has("--from") && encoding_named(arguments.value("--from")) == TextEncoding::utf8;
  // With a source, --from utf-8 is redundant but accepted, and leaving the option out is accepted
  // too; only --from cp950 is refused.
  if (!program && arguments.has("--from") && !from_utf8)
    return usage_mistake(kRubyCommand, "a text looked up in a source is UTF-8, not cp950");
  // Replacing belongs to the conversion from UTF-8 to code page 950, which takes place only with a
  // .dat dictionary and --from utf-8. So --replace is refused with every source, and also with a
  // .dat dictionary when --from is missing or cp950, as the text is then in code page 950 already.
  if (arguments.has("--replace") && !(program && from_utf8))
    return usage_mistake(kRubyCommand, "option '--replace' needs '--from utf-8' and a .dat "
                                       "dictionary");
  const std::vector<std::string> added = arguments.all("--add");
  if (program && !added.empty())
    return usage_mistake(kRubyCommand, "option '--add' adds a source to a source, not to a .dat "
                                       "dictionary");
  const std::string also = arguments.has("--also") ? arguments.value("--also") : "";
  // Both dictionaries have to be sources: the first half of the test refuses a .dat DICTIONARY,
  // the second a .dat name given to --also itself. Without --also neither is looked at.
  if (!also.empty() && (program || names_program_dictionary(also)))
    return usage_mistake(kRubyCommand, "option '--also' looks a UTF-8 text up in a second "
                                       "source: DICTIONARY and the second must be sources");
  Report report(standard_error());
  // First, before any thread of the kit's starts.
  const std::unique_ptr<FontCoverage> fonts = font_coverage(kPageFonts);
  // The lookup part holds what decides how the text is read and looked up, the rest what the page
  // shows. The flags can be set here directly because a missing option simply means false.
  RubyRequest request{.lookup = {.dictionary = dictionary,
                                 .text = text_file,
                                 .from_utf8 = from_utf8,
                                 .replace = arguments.has("--replace"),
                                 .output = output,
                                 .added = added},
                      .also = also,
                      .marks = arguments.has("--marks"),
                      .sandhi = arguments.has("--sandhi"),
                      .doubtful = arguments.has("--doubtful")};
  // This option and the ones after it are assigned only when given, so that a missing one keeps
  // the default of RubyRequest and value() is not asked for an option that is not there.
  if (arguments.has("--accent"))
    request.accent = arguments.value("--accent");
  if (arguments.has("--mark-table"))
    request.mark_table = arguments.value("--mark-table");
  if (arguments.has("--title"))
    request.title = arguments.value("--title");
  if (arguments.has("--lang") && arguments.value("--lang") == "en")
    request.language = PageLanguage::english;
  // Declared before the prepared run and therefore destroyed after it.
  InputFiles files;
  // The result is a variant of three outcomes: a mistake in what was asked, with its text; a
  // failure; or the run, owned by a unique_ptr. The first two return below, so the std::get that
  // follows them cannot throw.
  auto prepared = RubyRun::prepare(files, request, report);
  // Some mistakes come to light only in prepare, yet they are answered in the same way as the
  // checks of the options above.
  if (const RubyMistake* mistake = std::get_if<RubyMistake>(&prepared))
    return usage_mistake(kRubyCommand, mistake->text);
  // The failure carries no text to print here. The report's error count chooses the status: 1 if
  // at least one error was reported, kUsageStatus if there was none.
  if (std::holds_alternative<RubyFailure>(prepared))
    return report.errors() > 0 ? 1 : kUsageStatus;
  // Only a reference: the variant still owns the run, so it must be neither moved from nor
  // reassigned before run.lines() is read for the closing summary.
  RubyRun& run = *std::get<std::unique_ptr<RubyRun>>(prepared);
  // Created only now, after prepare has succeeded, so that a request that cannot be prepared never
  // gets as far as the output. The command's input files are handed over as well, because PAGE
  // must not be one of them.
  std::unique_ptr<OutputFile> out = OutputFile::create(output, arguments.inputs, report);
  if (!out)
    return 1;
  // Returns without a commit, as does each failure from here on.
  if (!run.write(*out, report))
    return 1;
  // Of a page that is not written, no more is said than that it is not.
  if (!out->failed())
    run.warn_of_undrawn(*fonts, report);
  // The commit comes before the summary, so "wrote" is said only of a page that was really put in
  // place. A failure held by the output from the writing is also answered here, with status 1.
  if (!out->commit(report))
    return 1;
  return answer("wrote " + output + ": " + counted(run.lines(), "line") + "\n", report,
                Answer::summary, output);
}

} // namespace

// The two operands are the two that ruby() indexes without a check of their number. The help
// states the same rules for --from, --replace, --also and --add that ruby() enforces, so a change
// to one of those checks needs a change to the text as well.
const Command kRubyCommand = {
    .name = "ruby",
    .synopsis = "DICTIONARY TEXT -o PAGE [OPTION]...",
    .summary = "Writes TEXT with each reading above its character, as the HTML page PAGE.",
    .help =
        "PAGE is a standalone UTF-8 page, without scripts or outside resources, one\n"
        "paragraph a line of the text: each character with readings in HTML ruby, the\n"
        "first reading above it; one with other readings in blue, those in its title and\n"
        "after its paragraph, smaller; a Han character without a reading with a dotted\n"
        "line over it. The page's own words are Chinese (--lang en for English); its\n"
        "footer names each source by its 'source =' and 'licence =' lines (import writes\n"
        "them), or by its file's name; with --marks, --sandhi or --also a legend under\n"
        "the text says which accent stands where and what the marks mean.\n"
        "Punctuation keeps to its character: what closes never starts a line, what opens\n"
        "never ends one. Printed, the page is A4, no paragraph split across pages.\n"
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
        "character shows its readings in the source's order, but first the one that\n"
        "these favour, in turn: standing alone (no character outside words beside it), a\n"
        "function word's reading (part 助 副 介 連 代); the one whose examples have the\n"
        "same neighbour; the one the source's words give it beside the same neighbour;\n"
        "one its own entries give (a part or example line); at the same place in a word.\n"
        "\n"
        "A reading written in the text wins there: 行《hong11》 gives the character before 《\n"
        "that reading, ｜銀行《ngiun11 hong11》 the characters after ｜ one syllable each, as\n"
        "one word; the page never shows the notation. Only syllables between 《 and 》 make a\n"
        "reading (《書名》 is text); a notation of syllables that does not fit, or is for\n"
        "what takes no reading (punctuation, ASCII, symbols, emoji: ，《ka1》), is shown as\n"
        "written, with a warning. With a .dat dictionary and --from utf-8 it is dropped.\n"
        "\n"
        "  -o PAGE      the page to write; never one of the files it reads\n"
        "  --from ENC   the encoding of TEXT: cp950 (the default with a .dat dictionary) or\n"
        "               utf-8 (the only one with a source)\n"
        "  --replace    with --from utf-8 and a .dat dictionary: write \u25A1 for what code\n"
        "               page 950 lacks\n"
        "  --accent NAME  the accent of the readings: sixian, south-sixian, hailu, dapu,\n"
        "               raoping, zhaoan (or 四縣 南四縣 海陸 大埔 饒平 詔安); a source made by\n"
        "               import names its own, which --accent may not contradict\n"
        "  --marks      the tone marks of the Ministry's romanisation (客家語拼音方案) after\n"
        "               each syllable instead of its digits, in every accent\n"
        "  --mark-table FILE  marks of your own, a line a tone: its digits, then its mark\n"
        "               of at most 4 characters (or none; \u2019 \u2018 ^ + \uFF0B stand for\n"
        "               \u02CA \u02CB \u02C6 \u207A); each tone once, one of the accent's;\n"
        "               UTF-8, without control characters\n"
        "  --sandhi     inside each word, the tone sandhi of the Ministry's notes, citation\n"
        "               tone then spoken (tien24-11 gong24; with --marks the spoken tone's\n"
        "               mark, tien\u02C7, and tien24-11 in its title and the key):\n"
        "               Sixian 24 before 24, 55 or 5 is 11, and 仔 e31 after 31 or 2 is 11;\n"
        "               Hailu 24 is 33 and 5 is 2 before any tone; Dapu 33 before 31, 21\n"
        "               or 113 is 35; no rule is given for South Sixian, Raoping, Zhao'an\n"
        "  --also SOURCE  a second source (another accent): its readings below the\n"
        "               characters, each from its own source and words (not the text's)\n"
        "  --add SOURCE a source of your own on top of DICTIONARY (a source),\n"
        "               repeatable, each file once, as one dictionary over another: its\n"
        "               words stand whole over every word they overlap, its first\n"
        "               reading of a character stands wherever the character is outside\n"
        "               a word (inside another source's word, that word's reading\n"
        "               stands, unless yours lists the word)\n"
        "  --doubtful   mark each reading chosen from several by their order or the\n"
        "               character's surroundings, not by a word, a single reading or your\n"
        "               source, and count them above the text: those to check first\n"
        "  --title TEXT the page's title and heading (else the text's name)\n"
        "  --lang LANG  the language of the page's own words: zh (the default) or en\n",
    .options = kOptions,
    .operands = 2,
    .required = kRequired,
    .run = ruby,
};

} // namespace kit
