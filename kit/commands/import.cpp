// tarnavelo-kit import: a published dictionary's table, saved by a spreadsheet program, turned
// into a dictionary source: each character with its readings, the commonest first, the table's
// words, and each reading's parts of speech and examples. The Ministry's table is known by its
// first row; any other names its columns by options.
#include "commands/commands.h"
#include "source/source_writer.h"
#include "system/files.h"
#include "tables/importer.h"
#include "tables/ministry_table.h"
#include "tables/sense_examples.h"
#include "tables/spreadsheet.h"
#include "tables/table.h"
#include "text/characters.h"
#include "text/cp950.h"
#include "text/user_file.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <map>
#include <vector>

namespace kit {

namespace {

constexpr Option kOptions[] = {{"-o", true},
                               {"--characters", true},
                               {"--readings", true},
                               {"--parts", true},
                               {"--examples", true},
                               {"--tab"},
                               {"--accent", true, kAccentNames}};
constexpr std::string_view kRequired[] = {"-o"};

// More lines than a field of a dictionary's table plausibly holds (a meaning of a few lines).
constexpr int kMostLinesOfAField = 5;

// The first place where a kind of row shows, and how many rows show it.
struct RowsOfAKind {
  long long count = 0;
  int first_line = 0;
  int first_record = 0;

  void add(const TableRow& row) {
    if (count++ == 0) {
      first_line = row.line;
      first_record = row.record;
    }
  }
};

// The quoted fields that run over more lines than a field plausibly holds, and the longest.
struct LongQuotes {
  long long count = 0;
  int line = 0; // where the longest opens
  int lines = 0;
  int record = 0;

  void add(const TableRow& row) {
    ++count;
    if (row.longest_quote_lines > lines) {
      line = row.longest_quote_line;
      lines = row.longest_quote_lines;
      record = row.record;
    }
  }
};

// The spreadsheet's row beside the file's line, where the two differ: a person looks a row up
// in the spreadsheet by its number.
std::string row_named(int line, int record) {
  return line == record ? "" : " (row " + std::to_string(record) + ")";
}

// A comment line may not hold a line end.
std::string comment_safe(std::string_view text) {
  std::string safe(text);
  std::replace_if(
      safe.begin(), safe.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return safe;
}

// The 0-based index of a column named in the first row, or given by its 1-based number. A name
// two columns bear names neither; a number that is also a column's name takes that column, with a
// warning, since a header of numbers is how a spreadsheet names columns it was given no names for.
std::optional<std::size_t> column_of(std::string_view option, std::string_view wanted,
                                     const std::vector<std::string>& names,
                                     const std::string& table, Report& report) {
  std::vector<std::size_t> named;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (trimmed_field(names[i]) == wanted)
      named.push_back(i);
  }
  std::size_t number = 0;
  auto [end, problem] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), number);
  const bool is_number = problem == std::errc() && end == wanted.data() + wanted.size();
  if (named.size() > 1) {
    report.error({table, 1}, "columns " + std::to_string(named[0] + 1) + " and " +
                                 std::to_string(named[1] + 1) + " are both named '" +
                                 std::string(wanted) + "'; give the column's number instead");
    return std::nullopt;
  }
  if (named.size() == 1) {
    if (is_number && number != named[0] + 1)
      report.warning({table, 1, 0}, "column " + std::to_string(named[0] + 1) + " is named '" +
                                        std::string(wanted) + "'; " + std::string(option) + " " +
                                        std::string(wanted) + " takes it by its name, not column " +
                                        std::string(wanted));
    return named[0];
  }
  if (is_number && number >= 1 && number <= names.size())
    return number - 1;
  std::string listed;
  for (const std::string& name : names)
    listed += (listed.empty() ? "" : ", ") + std::string(trimmed_field(name));
  std::string wrong = !is_number    ? "no column is named '" + std::string(wanted) + "'"
                      : number == 0 ? "columns count from 1"
                                    : "the first row has " +
                                          counted(static_cast<long long>(names.size()), "column") +
                                          ", not " + std::string(wanted);
  report.error({table, 1}, wrong + "; give a name of the first row or a number from 1: " + listed);
  return std::nullopt;
}

// Whether the table's text can be read: UTF-8, its characters kept. A table saved in another
// encoding, or whose export wrote '?' for every character it could not encode, is refused with
// what to do instead.
bool readable_table(std::string_view text, const std::string& table, Report& report) {
  constexpr std::string_view kSave = "; save it as CSV UTF-8 (or import the .ods itself)";
  int line = 1;
  int column = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (std::size_t line_end = line_end_at(text, at); line_end > 0) {
      at += line_end;
      ++line;
      column = 0;
      continue;
    }
    utf8::Decoded decoded = utf8::decode(text, at);
    ++column;
    if (!decoded.valid) {
      std::string what = cp950::is_text(text)
                             ? "the table is saved in code page 950 (Big5)"
                             : bytes_not_in(text.substr(at, decoded.length), "UTF-8");
      report.error({table, line, column}, what + std::string(kSave));
      return false;
    }
    at += decoded.length;
  }
  if (!utf8::is_text_beyond_ascii(text) && text.find("??") != std::string_view::npos) {
    report.error({table}, "the table holds '?' where its characters should be: the export lost "
                          "them. Import the .ods itself, or export the CSV again with "
                          "LibreOffice's filter 'csv:Text - txt - csv (StarCalc):44,34,76,1' "
                          "(UTF-8)");
    return false;
  }
  return true;
}

// The rows of a table: a spreadsheet's first sheet, or a text table, read a row at a time.
class TableRows {
public:
  explicit TableRows(SheetReader sheet) : sheet_(std::move(sheet)) {}
  TableRows(std::string_view text, char separator, Quoting quoting)
      : text_(TableReader(text, separator, quoting)) {}

  bool next(TableRow& row) { return text_ ? text_->next(row) : sheet_->next(row); }
  int unclosed_quote_line() const { return text_ ? text_->unclosed_quote_line() : 0; }
  // Why a sheet gave no more rows, where it stopped short of its end.
  const std::optional<SheetFailure>& failure() const {
    static const std::optional<SheetFailure> none;
    return sheet_ ? sheet_->failure() : none;
  }
  // A sheet's rows end at their last cell that holds something: a shorter row is no mistake.
  bool ends_rows_early() const { return !text_; }

private:
  std::optional<TableReader> text_;
  std::optional<SheetReader> sheet_;
};

// The table's rows: an OpenDocument spreadsheet by its name (.ods), else a text table, CSV or
// TSV (.tsv or --tab); nothing after an error that says why it cannot be read.
std::optional<TableRows> table_rows(const std::string& table, std::string_view bytes, bool tab,
                                    Report& report) {
  if (has_ending(table, ".ods"))
    return TableRows(SheetReader(bytes));
  std::optional<std::string_view> text =
      user_text(bytes, table, "table", report, "CSV UTF-8 (or import the .ods itself)");
  if (!text || !readable_table(*text, table, report))
    return std::nullopt;
  const bool tab_separated = tab || has_ending(table, ".tsv");
  const Quoting quoting = tab_separated ? quoting_of_tab_separated(*text) : Quoting::quoted_fields;
  return TableRows(*text, tab_separated ? '\t' : ',', quoting);
}

// Whether the table was read to its end; else an error that says why not.
bool read_whole(const TableRows& rows, const std::string& table, Report& report) {
  if (const std::optional<SheetFailure>& failure = rows.failure()) {
    report.error({table}, failure->text());
    return false;
  }
  return true;
}

// The columns a row is read from, and what the source says of the table.
struct ImportColumns {
  std::size_t characters;
  std::size_t readings;
  std::optional<std::size_t> parts;
  std::optional<std::size_t> examples;
  // Whether the examples' column holds senses with 例：, as the Ministry's 釋義 does, rather
  // than examples a line.
  bool senses = false;
  bool ministry = false; // the Ministry's table, known by its first row
  std::optional<Accent> accent;
  // The columns as the header says where each came from.
  std::vector<std::pair<std::string_view, std::string>> named;
};

// The columns to read: those the options name, else the Ministry's by its first row, the
// readings of --accent's column; nothing after an error that says why.
std::optional<ImportColumns> import_columns(const Arguments& arguments,
                                            const std::vector<std::string>& names,
                                            const std::string& table, Report& report) {
  const std::optional<Accent> asked =
      arguments.has("--accent") ? accent_named(arguments.value("--accent")) : std::nullopt;
  const std::optional<MinistryColumns> ministry =
      ministry_columns(names, asked.value_or(Accent::sixian));
  ImportColumns picked;
  picked.ministry = ministry.has_value();
  if (!ministry && (!arguments.has("--characters") || !arguments.has("--readings"))) {
    report.error({table, 1}, "the first row is not the Ministry's table's (詞目 and the six "
                             "accents' 腔音讀 columns); give the columns of the headwords and of "
                             "their readings by --characters and --readings");
    return std::nullopt;
  }
  // A column as the option names it, or the Ministry's.
  auto column = [&](std::string_view option,
                    std::optional<std::size_t> otherwise) -> std::optional<std::size_t> {
    if (!arguments.has(option))
      return otherwise;
    return column_of(option, arguments.value(option), names, table, report);
  };
  std::optional<std::size_t> characters_column =
      column("--characters", ministry ? std::optional(ministry->headword) : std::nullopt);
  std::optional<std::size_t> readings_column =
      column("--readings", ministry ? std::optional(ministry->readings) : std::nullopt);
  picked.parts = column("--parts", ministry ? ministry->parts : std::nullopt);
  picked.examples = column("--examples", ministry ? ministry->senses : std::nullopt);
  if (!characters_column || !readings_column || (arguments.has("--parts") && !picked.parts) ||
      (arguments.has("--examples") && !picked.examples))
    return std::nullopt;
  picked.characters = *characters_column;
  picked.readings = *readings_column;
  picked.senses = ministry && !arguments.has("--examples");
  // The accent: as given, or as the readings' column names it (四縣腔音讀 is Sixian's); the
  // source would otherwise name its readings as what they are not.
  const std::optional<Accent> of_column = accent_of_column(trimmed_field(names[picked.readings]));
  if (asked && of_column && asked != of_column) {
    report.error({table, 1}, "--accent " + arguments.value("--accent") +
                                 " names another accent "
                                 "than the readings' column " +
                                 std::string(trimmed_field(names[picked.readings])) + " (" +
                                 std::string(accent_name(*of_column)) + ")");
    return std::nullopt;
  }
  picked.accent = asked ? asked : of_column;
  // The columns as the options name them, or by their names in the first row.
  auto named = [&](std::string_view option, std::size_t at) {
    return arguments.has(option) ? arguments.value(option) : std::string(trimmed_field(names[at]));
  };
  picked.named = {{"the characters", named("--characters", picked.characters)},
                  {"the readings", named("--readings", picked.readings)}};
  if (picked.parts)
    picked.named.emplace_back("the parts of speech", named("--parts", *picked.parts));
  if (picked.examples)
    picked.named.emplace_back("the examples", named("--examples", *picked.examples));
  return picked;
}

// The source's header: where it was made from, and how.
std::string header_of(const ImportColumns& picked, const std::string& table) {
  std::string header = "Made by tarnavelo-kit import from " + comment_safe(file_name_of(table));
  for (std::size_t i = 0; i < picked.named.size(); ++i)
    header += (i == 0 ? ": " : ", ") + std::string(picked.named[i].first) + " from column " +
              comment_safe(picked.named[i].second);
  header += ".\nEach character's readings, the commonest first; then the words";
  header += picked.parts || picked.examples ? "; then each reading's usage." : ".";
  if (picked.ministry)
    header +=
        "\n資料來源：" + std::string(kMinistryOrigin) + " (" + std::string(kMinistryLicence) + ")";
  return header;
}

int import(const Arguments& arguments) {
  const std::string& table = arguments.operands[0];
  const std::string& output = arguments.value("-o");
  Report report(standard_error());
  std::optional<std::string> bytes = read_file(table, report);
  if (!bytes)
    return 1;
  std::optional<TableRows> rows_of_table =
      table_rows(table, *bytes, arguments.has("--tab"), report);
  if (!rows_of_table)
    return 1;
  TableRows& reader = *rows_of_table;
  TableRow row;
  if (!reader.next(row)) {
    if (!read_whole(reader, table, report))
      return 1;
    report.error({table}, "the table is empty; its first row names the columns");
    return 1;
  }
  const std::size_t columns = row.fields.size();
  std::optional<ImportColumns> chosen = import_columns(arguments, row.fields, table, report);
  if (!chosen)
    return 1;
  const ImportColumns& picked = *chosen;
  Importer importer;
  std::array<RowsOfAKind, static_cast<std::size_t>(Skipped::count)> skipped{};
  RowsOfAKind other_widths, stray_quotes;
  LongQuotes long_quotes;
  std::size_t first_other_width = 0;
  int first_stray_line = 0;
  int first_stray_column = 0;
  long long rows = 0;
  while (reader.next(row)) {
    // A blank line is no row.
    if (row.fields.size() == 1 && trimmed_field(row.fields[0]).empty() && row.stray_quote_line == 0)
      continue;
    ++rows;
    // A quote that lost its pair takes the rows after it into one field: said, never silent.
    // The longest of such fields is the one to look at; a table whose cells hold many lines
    // (the Ministry's senses) has many a little over the mark, which are counted with it.
    if (row.longest_quote_lines > kMostLinesOfAField)
      long_quotes.add(row);
    if (row.stray_quote_line != 0) {
      if (stray_quotes.count == 0) {
        first_stray_line = row.stray_quote_line;
        first_stray_column = row.stray_quote_column;
      }
      stray_quotes.add(row);
    }
    if (row.fields.size() > columns || (row.fields.size() < columns && !reader.ends_rows_early())) {
      if (other_widths.count == 0)
        first_other_width = row.fields.size();
      other_widths.add(row);
    }
    auto field = [&](std::size_t column) {
      return column < row.fields.size() ? std::string_view(row.fields[column]) : "";
    };
    std::string_view headword = trimmed_field(field(picked.characters));
    std::vector<std::string> parts, examples;
    if (picked.parts)
      parts = listed_parts(field(*picked.parts));
    if (picked.examples)
      examples = picked.senses ? sense_examples(field(*picked.examples), headword)
                               : listed_examples(field(*picked.examples), headword);
    if (std::optional<Skipped> reason =
            importer.take(headword, field(picked.readings), parts, examples))
      skipped[static_cast<std::size_t>(*reason)].add(row);
  }
  if (!read_whole(reader, table, report))
    return 1;
  if (reader.unclosed_quote_line() != 0) {
    report.error({table, reader.unclosed_quote_line()},
                 "a quoted field starts here and the table ends inside it");
    report_nothing_written(report, table, output);
    return 1;
  }
  if (stray_quotes.count > 0)
    report.warning({table, first_stray_line, first_stray_column},
                   "a quote inside a field" +
                       row_named(first_stray_line, stray_quotes.first_record) +
                       ", kept as a character" +
                       (stray_quotes.count > 1
                            ? " (and in " + counted(stray_quotes.count - 1, "other row") + ")"
                            : std::string()));
  if (long_quotes.count > 0)
    report.warning({table, long_quotes.line},
                   "a quoted field opens here" + row_named(long_quotes.line, long_quotes.record) +
                       " and runs over " + std::to_string(long_quotes.lines) + " lines" +
                       (long_quotes.count > 1
                            ? " (and " + counted(long_quotes.count - 1, "other field") + " over " +
                                  std::to_string(kMostLinesOfAField) + " lines)"
                            : "") +
                       "; if its closing quote is missing, the rows it holds are lost");
  if (other_widths.count > 0)
    report.note({table, other_widths.first_line},
                "this row" + row_named(other_widths.first_line, other_widths.first_record) +
                    " has " + counted(static_cast<long long>(first_other_width), "field") +
                    " where the first row has " + std::to_string(columns) +
                    (other_widths.count > 1
                         ? " (and " + counted(other_widths.count - 1, "other row") + ")"
                         : std::string()));
  long long skipped_rows = 0;
  for (std::size_t r = 0; r < skipped.size(); ++r) {
    if (skipped[r].count == 0)
      continue;
    skipped_rows += skipped[r].count;
    report.note({table, skipped[r].first_line},
                counted(skipped[r].count, "row") + " skipped, the first here" +
                    row_named(skipped[r].first_line, skipped[r].first_record) + ": " +
                    std::string(kSkippedText[r]));
  }
  if (importer.characters() == 0 && importer.words() == 0) {
    report.error({table}, "no row gives a character or a word a reading (" + counted(rows, "row") +
                              ", " + std::to_string(skipped_rows) + " skipped); " +
                              (picked.ministry ? std::string("does the table hold its readings?")
                                               : "are --characters and --readings the right "
                                                 "columns?"));
    report_nothing_written(report, table, output);
    return 1;
  }
  DictionarySource imported = importer.source();
  imported.accent = picked.accent;
  imported.origin = picked.ministry ? std::string(kMinistryOrigin) : file_name_of(table);
  if (picked.ministry)
    imported.licence = std::string(kMinistryLicence);
  std::string source = format_source(imported, header_of(picked, table), SourceForm::entries);
  if (!write_file(output, source, arguments.inputs, report))
    return 1;
  std::string usages;
  if (picked.parts || picked.examples)
    usages = ", " + counted(static_cast<long long>(imported.usages.size()), "usage") + " (" +
             counted(static_cast<long long>(importer.examples()), "example") + ")";
  return answer("wrote " + output + ": " +
                    counted(static_cast<long long>(importer.characters()), "distinct character") +
                    ", " + counted(static_cast<long long>(importer.words()), "word") + usages +
                    " from " + counted(rows, "row") + "; " + std::to_string(skipped_rows) +
                    " skipped\n",
                report, Answer::summary, output);
}

} // namespace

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
