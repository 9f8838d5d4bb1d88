// A published dictionary's table turned into a source: each row's headword paired with its
// reading, the characters' and the words' readings counted over the rows, and each given its
// readings the commonest first (ties in the table's order); a row's parts of speech and examples
// kept as its reading's usage. What the import chose and found of the table is its report.
#pragma once

#include "messages/report.h"
#include "source/dictionary_source.h"
#include "tables/import_columns.h"
#include "tables/table.h"

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kit {

// Why a row gives nothing, in the order the reasons are looked for.
enum class Skipped { empty, not_han, bad_syllable, unpaired, count };

inline constexpr std::array<std::string_view, static_cast<std::size_t>(Skipped::count)>
    kSkippedText = {
        "no headword or no reading",
        "the headword holds a character that is not Han (letters, digits, or punctuation that "
        "the reading does not match)",
        "a syllable that is not letters followed by tone digits, or is longer than 8 bytes",
        "the headword's characters and the reading's syllables do not pair one to one",
};

class Importer {
public:
  // Takes a row's headword and reading; why it gives nothing, or nothing. A headword and a
  // reading that split at the same punctuation (，、；) into parts that pair, as a proverb's do,
  // are taken part by part, the punctuation left out; its usage is the parts' together. Rows of
  // one reading of a headword share its usage.
  std::optional<Skipped> take(std::string_view headword, std::string_view reading,
                              const std::vector<std::string>& parts = {},
                              const std::vector<std::string>& examples = {});

  // The source of what was taken: each character's readings, then each word's, then the
  // usages. The importer's last call: the usages go into the source.
  DictionarySource source();
  std::size_t characters() const { return characters_.headwords.size(); }
  std::size_t words() const { return words_.headwords.size(); }
  std::size_t examples() const { return examples_; }

private:
  // How many rows give a headword a reading.
  struct ReadingCount {
    std::vector<std::string> syllables;
    int rows = 0;
  };
  // A character or a word with its readings, in the order the table first gives them.
  struct Headword {
    std::u32string characters;
    std::vector<ReadingCount> readings;
  };
  // Headwords in the table's order, and where each stands and where each of its readings does.
  struct Counts {
    std::vector<Headword> headwords;
    std::map<std::u32string, std::size_t> index;
    std::map<std::pair<std::u32string, std::vector<std::string>>, std::size_t> reading_index;

    void count(std::u32string characters, std::vector<std::string> syllables);
  };

  // A part of a row, whose characters and syllables join `taken`'s.
  std::optional<Skipped> take_part(std::string_view headword, std::string_view reading,
                                   SourceUsage& taken);
  void add_usage(SourceUsage taken);

  Counts characters_;
  Counts words_;
  std::vector<SourceUsage> usages_;
  // Where each reading's usage stands in usages_.
  std::map<std::pair<std::u32string, std::vector<std::string>>, std::size_t> usage_index_;
  std::size_t examples_ = 0;
};

// How a table is written, as its name or the command line tells.
enum class TableForm { spreadsheet, comma_separated, tab_separated };

// How a table's name says it is written (.ods, .tsv, .csv, in capitals or not); nothing where
// it says nothing.
std::optional<TableForm> table_form_named(std::string_view name);

struct ImportOptions {
  TableForm form = TableForm::comma_separated;
  ColumnOptions columns;
};

// More lines than a field of a dictionary's table plausibly holds (a meaning of a few lines).
inline constexpr int kMostLinesOfAField = 5;

// How many rows of a kind, and where the first stands.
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

// What an import chose and found: the columns it read, then its tallies of the rows.
struct ImportReport {
  ImportColumns columns;
  std::size_t width = 0; // the first row's fields
  long long rows = 0;    // after the first, blank lines not counted
  std::array<RowsOfAKind, static_cast<std::size_t>(Skipped::count)> skipped{};
  // Rows of another width than the first's (a sheet's shorter rows are none: its rows end at
  // their last cell that holds something), and the first one's.
  RowsOfAKind other_widths;
  std::size_t first_other_width = 0;
  // Rows with a quote kept as a character, and where the first such quote stands.
  RowsOfAKind stray_quotes;
  int first_stray_line = 0;
  int first_stray_column = 0;
  // Quoted fields over more than kMostLinesOfAField lines, and the longest: where it opens, its
  // lines and its row.
  long long long_quotes = 0;
  int longest_quote_line = 0;
  int longest_quote_lines = 0;
  int longest_quote_record = 0;
  // What the source holds.
  std::size_t characters = 0;
  std::size_t words = 0;
  std::size_t usages = 0;
  std::size_t examples = 0;

  long long skipped_rows() const;
  // Whether no row gave a character or a word a reading: a source of nothing.
  bool took_nothing() const { return characters == 0 && words == 0; }
};

// The spreadsheet's row beside the file's line, where the two differ: " (row 7)", since a person
// looks a row up in the spreadsheet by its number.
std::string row_named(int line, int record);

struct ImportedTable {
  ImportReport report;
  std::string source; // the source's text; empty where the report took nothing
};

// Why a table gives no source, after the mistakes that say why: it cannot be read, or has not the
// columns asked for; or it ends inside a quoted field, so that the rows after its quote are lost.
enum class ImportFailure { unreadable, unclosed_quote };

// The names of a table's columns (its first row), which the columns to import are chosen from;
// nothing for the Ministry's table, whose columns are known, and for a table that cannot be
// read or is empty (import_table says why).
std::optional<std::vector<std::string>>
columns_to_choose(std::string_view bytes, std::string_view table, TableForm form, Report& report);

// The source made from the bytes of `table`, whose file name is `file_name`, and its report;
// the table's mistakes and warnings said in `report`, at `table`'s lines.
std::variant<ImportedTable, ImportFailure>
import_table(std::string_view bytes, std::string_view table, std::string_view file_name,
             const ImportOptions& options, Report& report);

} // namespace kit
