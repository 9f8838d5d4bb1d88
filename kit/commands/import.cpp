// tarnavelo-kit import: a published dictionary's table, saved by a spreadsheet program, turned
// into a dictionary source: each character with its readings, the commonest first, the table's
// words, and each reading's parts of speech and examples. The Ministry's table is known by its
// first row; any other names its columns by options. The importer (tables/importer.h) makes the
// source and its report; the command reads the table, writes the source and notes the report.
#include "commands/commands.h"
#include "system/files.h"
#include "tables/import_notes.h"
#include "tables/importer.h"

#include <optional>
#include <string>
#include <variant>

namespace kit {

namespace {

// The true marks an option that is followed by a value, and a third member lists the values it may
// have. Only --tab stands alone, so options_of asks for it with has() and never for a value. A new
// option needs an entry here, its reading in options_of and its lines in the help.
constexpr Option kOptions[] = {{"-o", true},
                               {"--characters", true},
                               {"--readings", true},
                               {"--parts", true},
                               {"--examples", true},
                               {"--tab"},
                               {"--accent", true, kAccentNames}};
// import reads the value of -o without asking whether it was given, so it has to stay in this
// list.
constexpr std::string_view kRequired[] = {"-o"};

// What the command line asks: an .ods by its name, a TSV by its name or --tab, else a CSV.
ImportOptions options_of(const Arguments& arguments, const std::string& table) {
  // An option left out becomes an empty optional, not an empty string, so the importer can tell
  // "not given" from a value.
  auto given = [&](std::string_view option) {
    return arguments.has(option) ? std::optional(arguments.value(option)) : std::nullopt;
  };
  ImportOptions options;
  // Empty when the file's name does not tell a form.
  const std::optional<TableForm> named = table_form_named(table);
  // The order decides conflicts: a spreadsheet's name wins over --tab, and --tab wins over any
  // other name. So table.ods with --tab is read as a spreadsheet, table.csv with --tab as
  // tab-separated, table.tsv alone as tab-separated, and table.txt alone as comma-separated.
  options.form = named == TableForm::spreadsheet ? TableForm::spreadsheet
                 : arguments.has("--tab")        ? TableForm::tab_separated
                                                 : named.value_or(TableForm::comma_separated);
  // Filled by position, not by name, so the five values must keep the order of the members they go
  // to.
  options.columns = {given("--characters"), given("--readings"), given("--parts"),
                     given("--examples"), given("--accent")};
  return options;
}

// The line that says what the source holds, and from how many rows.
std::string summary_of(const ImportReport& imported, const std::string& output) {
  // These are the columns recorded in the import's report, not the options typed, so a table known
  // by its first row can show its usages although no column was named.
  const ImportColumns& picked = imported.columns;
  std::string usages;
  // Either column is enough. The part then appears even when both numbers are 0, which tells a
  // column that gave nothing from one that was not read.
  if (picked.parts || picked.examples)
    usages = ", " + counted(static_cast<long long>(imported.usages), "usage") + " (" +
             counted(static_cast<long long>(imported.examples), "example") + ")";
  // The skipped rows are always stated, also when there are 0, so that the reader can set them
  // against the rows read.
  return "wrote " + output + ": " +
         counted(static_cast<long long>(imported.characters), "distinct character") + ", " +
         counted(static_cast<long long>(imported.words), "word") + usages + " from " +
         counted(imported.rows, "row") + "; " + std::to_string(imported.skipped_rows()) +
         " skipped\n";
}

// Reads, converts, reports, writes, then sums up. Each step that fails returns 1 at once, and the
// write comes after all the checks of the table, so a table that is refused leaves an existing
// SOURCE as it was.
int import(const Arguments& arguments) {
  const std::string& table = arguments.operands[0];
  const std::string& output = arguments.value("-o");
  Report report(standard_error());
  // The bytes stay in this variable for the rest of the function; import_table is given the string
  // itself, not a moved one.
  std::optional<std::string> bytes = read_file(table, report);
  if (!bytes)
    return 1;
  // The table is passed twice, as the path typed and as the bare file name. The result holds
  // either the imported table or the reason for failing, never both.
  std::variant<ImportedTable, ImportFailure> result =
      import_table(*bytes, table, file_name_of(table), options_of(arguments, table), report);
  // get_if gives null when the variant holds a table, so this branch is entered on failure only.
  if (const ImportFailure* failure = std::get_if<ImportFailure>(&result)) {
    // Only an unclosed quote adds the line that nothing was written; any other failure goes
    // straight to status 1.
    if (*failure == ImportFailure::unclosed_quote)
      report_nothing_written(report, table, output);
    return 1;
  }
  // A reference into result, which must therefore stay unchanged until the summary is made. The
  // failure was dealt with above, so this get cannot throw.
  const ImportedTable& imported = std::get<ImportedTable>(result);
  // The report on the rows can still refuse the import. It has to be asked before write_file, or
  // the refusal would come after SOURCE had been replaced.
  if (!note_import(imported.report, table, report)) {
    report_nothing_written(report, table, output);
    return 1;
  }
  // The command's inputs go along with the output's name, so that the writer can keep the promise
  // in the help that TABLE is never written over.
  if (!write_file(output, imported.source, arguments.inputs, report))
    return 1;
  // The summary begins with "wrote", so it may be made only once write_file has succeeded.
  return answer(summary_of(imported.report, output), report, Answer::summary, output);
}

} // namespace

// The command refers to kOptions and kRequired above, which live as long as the program. import
// reads operands[0], so operands must not drop below 1, and the synopsis and help have to be kept
// in step with kOptions by hand.
const Command kImportCommand = {
    .name = "import",
    .synopsis = "TABLE -o SOURCE [--characters COLUMN --readings COLUMN] [--parts COLUMN] "
                "[--examples COLUMN] [--tab] [--accent NAME]",
    .summary = "Makes a dictionary SOURCE from a published dictionary's TABLE (.ods, CSV or TSV).",
    .help = "TABLE is an OpenDocument spreadsheet (.ods, its first sheet), or a table a\n"
            "spreadsheet program saved, UTF-8: comma-separated (CSV, quoted fields as RFC\n"
            "4180 has them), or tab-separated when its name ends in .tsv or --tab is given.\n"
            "A tab-separated table's quotes are characters, unless it was plainly exported\n"
            "with quoted fields (each field that opens with a quote closes with one before\n"
            "its tab or line end). A quoted field over more than 5 lines is warned of. A\n"
            "damaged .ods, or one whose repeats would make more than 10 million cells, is\n"
            "refused. The first row names the columns; COLUMN is one of those names or a\n"
            "number from 1 (a number that is also a column's name takes that column, with a\n"
            "warning).\n"
            "\n"
            "The table of the Ministry of Education's Hakka dictionary (教育部《臺灣客家語\n"
            "常用詞辭典》), its .ods or a CSV or TSV saved from it, is known by its first\n"
            "row (詞目 and the six accents' 腔音讀 columns) and needs no column options:\n"
            "the headword from 詞目, the reading of --accent's column (四縣腔音讀 by\n"
            "default), the parts of speech from 詞性 (one a line) and the examples from\n"
            "釋義 (the text after each 例：, a list of its phrases parted at 、 or ；, without\n"
            "the translation in （） or the notes in ﹝﹞). Its SOURCE names the dictionary\n"
            "and its licence (CC BY-ND 3.0 TW). Any other table names its columns by\n"
            "options, and its SOURCE names the table's file as where its readings come\n"
            "from.\n"
            "\n"
            "Each row gives a headword and its reading, syllables separated by blanks (letters\n"
            "followed by tone digits, at most 8 bytes: a24, ngin11). A row of one character\n"
            "gives it that reading; a row of several characters with as many syllables gives\n"
            "a word, and each of its characters its syllable (a word may hold □, which\n"
            "stands for a syllable without a character and gets no reading of its own). Other\n"
            "rows are skipped and counted by reason, the first row of each named.\n"
            "\n"
            "SOURCE lists each character with its readings, the reading most rows give first\n"
            "(ties in the table's order), then the words, then each reading's parts of speech\n"
            "and examples (its part and example lines). It is written whole or not at all,\n"
            "never over TABLE.\n"
            "\n"
            "  -o SOURCE          the source to write\n"
            "  --characters COL   the column of the headwords\n"
            "  --readings COL     the column of their readings\n"
            "  --parts COL        the column of the readings' parts of speech, one a line or\n"
            "                     separated by blanks\n"
            "  --examples COL     the column of their examples, one a line, or senses whose\n"
            "                     examples follow 例：\n"
            "  --tab              TABLE is tab-separated, whatever its name\n"
            "  --accent NAME      the accent of the readings, which SOURCE records: sixian,\n"
            "                     south-sixian, hailu, dapu, raoping, zhaoan, or 四縣 南四縣\n"
            "                     海陸 大埔 饒平 詔安. In the Ministry's table, the accent\n"
            "                     whose column is read (sixian by default); in another, by\n"
            "                     default the one the readings' column names (四縣腔音讀),\n"
            "                     which it may not contradict\n",
    .options = kOptions,
    .operands = 1,
    .required = kRequired,
    .run = import,
};

} // namespace kit
