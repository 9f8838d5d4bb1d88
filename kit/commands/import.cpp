// tarnavelo-kit import: a published dictionary's table, saved by a spreadsheet program, turned
// into a dictionary source: each character with its readings, the commonest first, and the
// table's words.
#include "commands/commands.h"
#include "source/source_writer.h"
#include "source/table.h"
#include "system/files.h"
#include "text/characters.h"
#include "text/person_file.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <map>
#include <vector>

namespace kit {

namespace {

constexpr Option kOptions[] = {
    {"-o", true}, {"--characters", true}, {"--readings", true}, {"--tab"}};
constexpr std::string_view kRequired[] = {"-o", "--characters", "--readings"};

// Why a row gives nothing, in the order the reasons are looked for.
enum class Skipped { empty, not_han, bad_syllable, unpaired, count };

constexpr std::array<std::string_view, static_cast<std::size_t>(Skipped::count)> kSkippedText = {
    "no headword or no reading",
    "the headword holds a character that is not Han (punctuation, as in a proverb, letters or "
    "digits)",
    "a syllable that is not letters followed by tone digits, or is longer than 8 bytes",
    "the headword's characters and the reading's syllables do not pair one to one",
};

// More lines than a field of a dictionary's table plausibly holds (a meaning of a few lines).
constexpr int kMostLinesOfAField = 5;

struct SkippedRows {
  long long count = 0;
  int first_line = 0;
};

// How often rows give a character a reading, and the first of those rows.
struct ReadingCount {
  std::string syllable;
  int rows = 0;
  int first = 0;
};

struct CharacterReadings {
  char32_t character;
  std::vector<ReadingCount> readings;
};

std::string_view trimmed(std::string_view text) {
  std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos)
    return {};
  return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

bool is_syllable(std::string_view syllable) {
  std::size_t letters = 0;
  while (letters < syllable.size() && std::isalpha(static_cast<unsigned char>(syllable[letters])))
    ++letters;
  std::size_t digits = letters;
  while (digits < syllable.size() && std::isdigit(static_cast<unsigned char>(syllable[digits])))
    ++digits;
  return letters > 0 && digits > letters && digits == syllable.size() &&
         syllable.size() <= static_cast<std::size_t>(tarnavelo::kSyllableWidth);
}

std::vector<std::string> syllables_of(std::string_view reading) {
  std::vector<std::string> syllables;
  while (!reading.empty()) {
    std::size_t start = reading.find_first_not_of(" \t");
    if (start == std::string_view::npos)
      break;
    reading.remove_prefix(start);
    std::size_t end = reading.find_first_of(" \t");
    syllables.emplace_back(reading.substr(0, end));
    reading.remove_prefix(end == std::string_view::npos ? reading.size() : end);
  }
  return syllables;
}

// The characters of a headword; nothing when one is not a Han character or not UTF-8.
std::optional<std::u32string> han_characters(std::string_view headword) {
  std::u32string characters;
  for (std::size_t at = 0; at < headword.size();) {
    utf8::Decoded decoded = utf8::decode(headword, at);
    if (!decoded.valid || !is_han(decoded.code_point))
      return std::nullopt;
    characters += decoded.code_point;
    at += decoded.length;
  }
  return characters;
}

class Importer {
public:
  // Takes a row's headword and reading; why it gives nothing, or nothing.
  std::optional<Skipped> take(std::string_view headword, std::string_view reading, int row) {
    headword = trimmed(headword);
    reading = trimmed(reading);
    if (headword.empty() || reading.empty())
      return Skipped::empty;
    std::optional<std::u32string> characters = han_characters(headword);
    if (!characters)
      return Skipped::not_han;
    std::vector<std::string> syllables = syllables_of(reading);
    if (!std::all_of(syllables.begin(), syllables.end(), is_syllable))
      return Skipped::bad_syllable;
    if (syllables.size() != characters->size())
      return Skipped::unpaired;
    for (std::size_t i = 0; i < syllables.size(); ++i)
      count((*characters)[i], syllables[i], row);
    if (characters->size() > 1 && seen_words_.emplace(*characters, syllables).second)
      words_.push_back({std::move(*characters), std::move(syllables)});
    return std::nullopt;
  }

  // Each character's readings, the commonest first, ties in the table's order.
  std::vector<CharacterReadings> characters() const {
    std::vector<CharacterReadings> sorted = characters_;
    for (CharacterReadings& character : sorted)
      std::stable_sort(
          character.readings.begin(), character.readings.end(),
          [](const ReadingCount& a, const ReadingCount& b) { return a.rows > b.rows; });
    return sorted;
  }
  const std::vector<SourceWord>& words() const { return words_; }

private:
  void count(char32_t character, const std::string& syllable, int row) {
    auto [place, added] = index_.try_emplace(character, characters_.size());
    if (added)
      characters_.push_back({character, {}});
    std::vector<ReadingCount>& readings = characters_[place->second].readings;
    auto [reading, new_reading] =
        reading_index_.try_emplace({character, syllable}, readings.size());
    if (new_reading)
      readings.push_back({syllable, 1, row});
    else
      ++readings[reading->second].rows;
  }

  std::vector<CharacterReadings> characters_; // in the order the table first gives them
  std::map<char32_t, std::size_t> index_;
  // Where each reading of each character stands among the character's readings.
  std::map<std::pair<char32_t, std::string>, std::size_t> reading_index_;
  std::vector<SourceWord> words_;
  std::map<std::u32string, std::vector<std::string>> seen_words_;
};

// A comment line may not hold a line end.
std::string comment_safe(std::string_view text) {
  std::string safe(text);
  std::replace_if(
      safe.begin(), safe.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return safe;
}

// The source of the table's characters, each with its readings, and its words.
DictionarySource source_of(const std::vector<CharacterReadings>& characters,
                           const std::vector<SourceWord>& words) {
  DictionarySource source;
  for (const CharacterReadings& character : characters) {
    for (const ReadingCount& reading : character.readings)
      source.readings.push_back({character.character, reading.syllable});
  }
  source.words = words;
  return source;
}

// The 0-based index of a column named in the first row, or given by its 1-based number. A name
// two columns bear names neither; a number that is also a column's name takes that column, with a
// warning, since a header of numbers is how a spreadsheet names columns it was given no names for.
std::optional<std::size_t> column_of(std::string_view option, std::string_view wanted,
                                     const std::vector<std::string>& names,
                                     const std::string& table, Report& report) {
  std::vector<std::size_t> named;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (trimmed(names[i]) == wanted)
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
    listed += (listed.empty() ? "" : ", ") + std::string(trimmed(name));
  std::string wrong = !is_number    ? "no column is named '" + std::string(wanted) + "'"
                      : number == 0 ? "columns count from 1"
                                    : "the first row has " +
                                          counted(static_cast<long long>(names.size()), "column") +
                                          ", not " + std::string(wanted);
  report.error({table, 1}, wrong + "; give a name of the first row or a number from 1: " + listed);
  return std::nullopt;
}

int import(const Arguments& arguments) {
  const std::string& table = arguments.operands[0];
  const std::string& output = arguments.value("-o");
  Report report;
  std::optional<std::string> bytes = read_file(table, report);
  if (!bytes)
    return 1;
  std::optional<std::string_view> text = person_text(*bytes, table, "table", report);
  if (!text)
    return 1;
  const bool tab_separated = arguments.has("--tab") || has_ending(table, ".tsv");
  const Quoting quoting = tab_separated ? quoting_of_tab_separated(*text) : Quoting::quoted_fields;
  TableReader reader(*text, tab_separated ? '\t' : ',', quoting);
  TableRow row;
  if (!reader.next(row)) {
    report.error({table}, "the table is empty; its first row names the columns");
    return 1;
  }
  std::optional<std::size_t> characters_column =
      column_of("--characters", arguments.value("--characters"), row.fields, table, report);
  std::optional<std::size_t> readings_column =
      column_of("--readings", arguments.value("--readings"), row.fields, table, report);
  if (!characters_column || !readings_column)
    return 1;
  Importer importer;
  std::array<SkippedRows, static_cast<std::size_t>(Skipped::count)> skipped{};
  long long rows = 0;
  while (reader.next(row)) {
    ++rows;
    // A quote that lost its pair takes the rows after it into one field: said, never silent.
    if (row.longest_quote_lines > kMostLinesOfAField)
      report.warning({table, row.longest_quote_line},
                     "a quoted field opens here and runs over " +
                         std::to_string(row.longest_quote_lines) +
                         " lines; if its closing quote is missing, the rows it holds are lost");
    auto field = [&](std::size_t column) {
      return column < row.fields.size() ? std::string_view(row.fields[column]) : "";
    };
    if (std::optional<Skipped> reason =
            importer.take(field(*characters_column), field(*readings_column), row.line)) {
      SkippedRows& rows_skipped = skipped[static_cast<std::size_t>(*reason)];
      if (rows_skipped.count++ == 0)
        rows_skipped.first_line = row.line;
    }
  }
  if (reader.unclosed_quote_line() != 0) {
    report.error({table, reader.unclosed_quote_line()},
                 "a quoted field starts here and the table ends inside it");
    report_nothing_written(report, table, output);
    return 1;
  }
  long long skipped_rows = 0;
  for (std::size_t r = 0; r < skipped.size(); ++r) {
    if (skipped[r].count == 0)
      continue;
    skipped_rows += skipped[r].count;
    report.note({table, skipped[r].first_line},
                counted(skipped[r].count, "row") +
                    " skipped, the first here: " + std::string(kSkippedText[r]));
  }
  std::vector<CharacterReadings> characters = importer.characters();
  std::string header = "Made by tarnavelo-kit import from " + comment_safe(file_name_of(table)) +
                       ": the characters from column " +
                       comment_safe(arguments.value("--characters")) +
                       ", the readings from column " + comment_safe(arguments.value("--readings")) +
                       ".\nEach character's readings, the commonest first; then the words.";
  std::string source =
      format_source(source_of(characters, importer.words()), header, SourceForm::entries);
  if (!write_file(output, source, {table}, report))
    return 1;
  return answer("wrote " + output + ": " +
                    counted(static_cast<long long>(characters.size()), "character") + ", " +
                    counted(static_cast<long long>(importer.words().size()), "word") + " from " +
                    counted(rows, "row") + "; " + std::to_string(skipped_rows) + " skipped\n",
                report);
}

} // namespace

const Command kImportCommand = {
    .name = "import",
    .synopsis = "TABLE -o SOURCE --characters COLUMN --readings COLUMN [--tab]",
    .summary = "Makes a dictionary SOURCE from a published dictionary's TABLE (CSV or TSV).",
    .help = "TABLE is a table a spreadsheet program saved, UTF-8: comma-separated (CSV, quoted\n"
            "fields as RFC 4180 has them), or tab-separated when its name ends in .tsv or\n"
            "--tab is given. A tab-separated table's quotes are characters, unless it was\n"
            "plainly exported with quoted fields (each field that opens with a quote closes\n"
            "with one before its tab or line end). A quoted field over more than 5 lines is\n"
            "warned of. The first row names the columns; COLUMN is one of those names or a\n"
            "number from 1 (a number that is also a column's name takes that column, with a\n"
            "warning).\n"
            "\n"
            "Each row gives a headword and its reading, syllables separated by blanks (letters\n"
            "followed by tone digits, at most 8 bytes: a24, ngin11). A row of one character\n"
            "gives it that reading; a row of several characters with as many syllables gives\n"
            "a word, and each of its characters its syllable. Other rows are skipped and\n"
            "counted by reason, the first row of each named.\n"
            "\n"
            "SOURCE lists each character with its readings, the reading most rows give first\n"
            "(ties in the table's order), then the words. It is written whole or not at all,\n"
            "never over TABLE.\n"
            "\n"
            "  -o SOURCE          the source to write\n"
            "  --characters COL   the column of the headwords\n"
            "  --readings COL     the column of their readings\n"
            "  --tab              TABLE is tab-separated, whatever its name\n",
    .options = kOptions,
    .operands = 1,
    .required = kRequired,
    .run = import,
};

} // namespace kit
