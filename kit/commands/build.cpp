// tarnavelo-kit build: a dictionary from its readable source.
#include "commands/commands.h"
#include "dictionary/dictionary_file.h"
#include "source/dictionary_source.h"
#include "source/source_file.h"
#include "source/source_parser.h"
#include "source/syllable_order.h"
#include "system/files.h"
#include "text/utf8.h"

namespace kit {

namespace {

// "--add" may be given again and again, so build reads it with all(); "-o" is read as a single
// value.
constexpr Option kOptions[] = {
    {"-o", true},
    {"--allow-duplicates"},
    {.name = "--add", .takes_value = true, .repeatable = true, .input = true}};
// With "-o" required, build can read its value without asking whether it was given.
constexpr std::string_view kRequired[] = {"-o"};

// What the source holds that the program's dictionary cannot: said, never dropped silently.
void note_left_out(const DictionarySource& source, const std::string& source_file,
                   const std::string& output, Report& report) {
  // The two notes are independent, and a source may draw both, one or neither. Words are only
  // counted, while the characters below are also listed, so that the user can see which are gone.
  if (!source.words.empty())
    report.note({source_file}, counted(static_cast<long long>(source.words.size()), "word") +
                                   " left out of " + output +
                                   ", since tarnavelo reads single characters; 'tarnavelo-kit "
                                   "ruby' reads them from the source");
  // Asks for the characters code page 950 has no place for; an empty list ends the function
  // without a second note.
  std::vector<char32_t> beyond = characters_beyond_code_page(source);
  if (beyond.empty())
    return;
  report.note({source_file},
              counted(static_cast<long long>(beyond.size()), "character") + " left out of " +
                  output + ", which code page 950 lacks: " + utf8::described_characters(beyond));
}

// The steps run in a fixed order: read every source, settle the order of the syllables, write the
// file, then add the notes and the summary. A failure to read or write returns 1 before any note,
// so the notes about what was left out never speak of a dictionary that was not made.
int build(const Arguments& arguments) {
  const std::string& source_file = arguments.operands[0];
  const std::string& output = arguments.value("-o");
  const std::vector<std::string> added = arguments.all("--add");
  Report report(standard_error());
  std::string mistaken;
  InputFiles files;
  // The main source goes first in the list and the added ones after it, in the order all() gives
  // them. `mistaken` is filled in by the read and matters only when no source comes back.
  std::optional<DictionarySource> source =
      read_source_files(files, {source_file, added}, arguments.has("--allow-duplicates"),
                        SourceLimits::program, report, mistaken);
  // A failed read comes in two kinds. When `mistaken` is set, the user is also told that the
  // output was not written; when it is empty, the status alone is returned here.
  if (!source) {
    if (!mistaken.empty())
      report_nothing_written(report, mistaken, output);
    return 1;
  }
  // Stays empty for a source with syllable lines, whose order is the user's own and is left alone;
  // the note about first readings further down is then never given.
  std::vector<char32_t> not_first;
  if (!source->has_syllable_lines)
    not_first = order_for_first_readings(*source);
  // The bytes are made in full before write_file is called. It is also given the run's inputs, as
  // the help promises that FILE is never written over SOURCE.
  if (!write_file(output, dictionary_bytes(*source), arguments.inputs, report))
    return 1;
  // Called only now that the file exists, since its notes name the output as something made.
  note_left_out(*source, source_file, output, report);
  if (!not_first.empty())
    report.note({source_file},
                counted(static_cast<long long>(not_first.size()), "character") +
                    " with several readings cannot have the first first on tarnavelo's page, "
                    "since the order of the syllables in " +
                    output + " cannot suit them all: " + utf8::described_characters(not_first));
  // A character takes one position under each syllable it is listed with, so the number of
  // readings is also the number of positions used, and the summary prints it twice. One character
  // with two readings adds 2 to both.
  int readings = character_total(*source);
  // The syllables are counted as the groups of the source after the added sources and the
  // reordering, the same state the file was made from.
  return answer("wrote " + output + ": " +
                    counted(static_cast<int>(source->groups.size()), "syllable") + ", " +
                    counted(readings, "reading") + ", " + std::to_string(readings) + " of " +
                    std::to_string(tarnavelo::kCharacterCount) + " positions used\n",
                report, Answer::summary, output);
}

} // namespace

// run_command holds the user to one operand and to "-o" before it calls build, which is why build
// indexes its operands untested. The added sources come in through "--add" and do not count as
// operands.
const Command kBuildCommand = {
    .name = "build",
    .synopsis = "SOURCE -o FILE [--allow-duplicates] [--add SOURCE]...",
    .summary = "Makes the dictionary FILE (t-grid1.dat) from its readable UTF-8 SOURCE.",
    .help = "The source has one syllable a line, then its characters; '#' starts a comment:\n"
            "\n"
            "  ngai2   涯\n"
            "  ho3     好\n"
            "\n"
            "A syllable is letters, then its tone's digits, at most 8 bytes; blanks, tabs or\n"
            "ideographic spaces come after it and may stand between the characters. A character\n"
            "with several readings stands under each of them. A cell that no character stands\n"
            "for is written as its two bytes in hexadecimal, <A140>. The line 'trailer = N' gives\n"
            "the value of the dictionary's last line (by default the number of characters).\n"
            "\n"
            "A line may also be an entry: a character and its readings, commonest first\n"
            "(阿: a24), or a word and a syllable for each of its characters (阿爸: a24 ba24).\n"
            "Characters code page 950 lacks and words are the kit's alone: FILE is made without\n"
            "them, and a note says what was left out. A source of entries only (as import\n"
            "writes) leaves the order of the syllables to build, which keeps each character's\n"
            "first reading first on tarnavelo's page wherever an order can (trying every\n"
            "order of syllables that wait on one another in a ring of up to 20), and notes\n"
            "where none can; syllable lines keep their order.\n"
            "\n"
            "Every mistake is reported with its line and column, and then nothing is written.\n"
            "FILE is written whole or not at all, and never over SOURCE.\n"
            "\n"
            "  -o FILE              the dictionary to write\n"
            "  --allow-duplicates   keep a character listed twice under one syllable (the page\n"
            "                       then shows that reading twice)\n"
            "  --add SOURCE         a source of your own on top of SOURCE, repeatable, each\n"
            "                       file once: its readings of a character come first, its\n"
            "                       words replace the same words; the syllables are then\n"
            "                       ordered as for entries, your first readings kept first\n"
            "                       over others'\n",
    .options = kOptions,
    .operands = 1,
    .required = kRequired,
    .run = build,
};

} // namespace kit
