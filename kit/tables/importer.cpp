// Reading a table's rows, pairing each row's headword with its reading, and counting the
// readings.
#include "tables/importer.h"

#include "source/source_writer.h"
#include "tables/ministry_table.h"
#include "tables/sense_examples.h"
#include "tables/spreadsheet.h"
#include "text/characters.h"
#include "text/cp950.h"
#include "text/file_names.h"
#include "text/user_file.h"
#include "text/utf8.h"

#include <algorithm>

namespace kit {

namespace {

std::vector<std::string> syllables_of(std::string_view reading) {
  std::vector<std::string> syllables;
  for (std::string_view syllable : words_of(reading))
    syllables.emplace_back(syllable);
  return syllables;
}

// What a dictionary writes for a syllable that has no character (a contraction of two, one
// that was never written): a word may hold it, and a text that copies the word reads it so, but
// it is no character of its own, since it stands for any such syllable.
constexpr char32_t kNoCharacter = U'\u25A1'; // □

// The characters of a headword; nothing when one is not a Han character or not UTF-8, or all
// are □.
std::optional<std::u32string> han_characters(std::string_view headword) {
  std::u32string characters;
  for (std::size_t at = 0; at < headword.size();) {
    utf8::Decoded decoded = utf8::decode(headword, at);
    if (!decoded.valid || !(is_han(decoded.code_point) || decoded.code_point == kNoCharacter))
      return std::nullopt;
    characters += decoded.code_point;
    at += decoded.length;
  }
  if (!characters.empty() && std::all_of(characters.begin(), characters.end(),
                                         [](char32_t c) { return c == kNoCharacter; }))
    return std::nullopt;
  return characters;
}

// The punctuation a proverb's parts are split at, in its headword (full width) and in its
// reading (full width or ASCII, as the reading's writer typed it).
constexpr std::string_view kHeadwordPunctuation[] = {"\xEF\xBC\x8C", "\xE3\x80\x81",
                                                     "\xEF\xBC\x9B"}; // ，、；
constexpr std::string_view kReadingPunctuation[] = {"\xEF\xBC\x8C", "\xE3\x80\x81", "\xEF\xBC\x9B",
                                                    ",", ";"};

// The parts of a text between its punctuation marks; the text whole where it has none.
template <std::size_t N>
std::vector<std::string_view> parts_of(std::string_view text,
                                       const std::string_view (&punctuation)[N]) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size();) {
    auto mark = std::find_if(std::begin(punctuation), std::end(punctuation),
                             [&](std::string_view p) { return text.substr(at).starts_with(p); });
    if (mark == std::end(punctuation)) {
      ++at;
      continue;
    }
    parts.push_back(text.substr(start, at - start));
    at += mark->size();
    start = at;
  }
  parts.push_back(text.substr(start));
  return parts;
}

} // namespace

void Importer::Counts::count(std::u32string characters, std::vector<std::string> syllables) {
  auto [place, added] = index.try_emplace(characters, headwords.size());
  if (added)
    headwords.push_back({characters, {}});
  std::vector<ReadingCount>& readings = headwords[place->second].readings;
  auto [reading, new_reading] =
      reading_index.try_emplace({std::move(characters), syllables}, readings.size());
  if (new_reading)
    readings.push_back({std::move(syllables), 1});
  else
    ++readings[reading->second].rows;
}

std::optional<Skipped> Importer::take(std::string_view headword, std::string_view reading,
                                      const std::vector<std::string>& parts,
                                      const std::vector<std::string>& examples) {
  headword = trimmed_field(headword);
  reading = trimmed_field(reading);
  if (headword.empty() || reading.empty())
    return Skipped::empty;
  SourceUsage taken{{}, {}, parts, examples};
  std::vector<std::string_view> headword_parts = parts_of(headword, kHeadwordPunctuation);
  std::vector<std::string_view> reading_parts = parts_of(reading, kReadingPunctuation);
  if (headword_parts.size() == 1 || headword_parts.size() != reading_parts.size()) {
    std::optional<Skipped> skipped = take_part(headword, reading, taken);
    if (!skipped)
      add_usage(std::move(taken));
    return skipped;
  }
  // Every part must pair before any is taken: a row is taken whole or not at all.
  for (std::size_t i = 0; i < headword_parts.size(); ++i) {
    std::optional<std::u32string> characters = han_characters(trimmed_field(headword_parts[i]));
    std::vector<std::string> syllables = syllables_of(reading_parts[i]);
    if (!characters || characters->empty() || syllables.size() != characters->size() ||
        !std::all_of(syllables.begin(), syllables.end(), is_syllable)) {
      std::optional<Skipped> skipped = take_part(headword, reading, taken);
      if (!skipped)
        add_usage(std::move(taken));
      return skipped;
    }
  }
  for (std::size_t i = 0; i < headword_parts.size(); ++i)
    take_part(headword_parts[i], reading_parts[i], taken);
  add_usage(std::move(taken));
  return std::nullopt;
}

void Importer::add_usage(SourceUsage taken) {
  if (taken.parts.empty() && taken.examples.empty())
    return;
  auto [place, added] = usage_index_.try_emplace({taken.headword, taken.syllables}, usages_.size());
  if (added) {
    examples_ += taken.examples.size();
    usages_.push_back(std::move(taken));
    return;
  }
  SourceUsage& usage = usages_[place->second];
  for (std::string& part : taken.parts) {
    if (std::find(usage.parts.begin(), usage.parts.end(), part) == usage.parts.end())
      usage.parts.push_back(std::move(part));
  }
  for (std::string& example : taken.examples) {
    if (std::find(usage.examples.begin(), usage.examples.end(), example) != usage.examples.end())
      continue;
    usage.examples.push_back(std::move(example));
    ++examples_;
  }
}

std::optional<Skipped> Importer::take_part(std::string_view headword, std::string_view reading,
                                           SourceUsage& taken) {
  headword = trimmed_field(headword);
  std::optional<std::u32string> characters = han_characters(headword);
  if (!characters)
    return Skipped::not_han;
  std::vector<std::string> syllables = syllables_of(reading);
  if (!std::all_of(syllables.begin(), syllables.end(), is_syllable))
    return Skipped::bad_syllable;
  if (syllables.size() != characters->size())
    return Skipped::unpaired;
  taken.headword += *characters;
  taken.syllables.insert(taken.syllables.end(), syllables.begin(), syllables.end());
  for (std::size_t i = 0; i < syllables.size(); ++i) {
    if ((*characters)[i] != kNoCharacter)
      characters_.count(characters->substr(i, 1), {syllables[i]});
  }
  if (characters->size() > 1)
    words_.count(std::move(*characters), std::move(syllables));
  return std::nullopt;
}

DictionarySource Importer::source() {
  DictionarySource source;
  for (Headword headword : characters_.headwords) {
    std::stable_sort(headword.readings.begin(), headword.readings.end(),
                     [](const ReadingCount& a, const ReadingCount& b) { return a.rows > b.rows; });
    for (const ReadingCount& reading : headword.readings)
      source.readings.push_back({headword.characters[0], reading.syllables[0]});
  }
  for (Headword headword : words_.headwords) {
    std::stable_sort(headword.readings.begin(), headword.readings.end(),
                     [](const ReadingCount& a, const ReadingCount& b) { return a.rows > b.rows; });
    for (const ReadingCount& reading : headword.readings)
      source.words.push_back({headword.characters, reading.syllables});
  }
  usage_index_.clear();
  source.usages = std::move(usages_);
  return source;
}

namespace {

// A comment line may not hold a line end.
std::string comment_safe(std::string_view text) {
  std::string safe(text);
  std::replace_if(
      safe.begin(), safe.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return safe;
}

// Whether the table's text can be read: UTF-8, its characters kept. A table saved in another
// encoding, or whose export wrote '?' for every character it could not encode, is refused with
// what to do instead.
bool readable_table(std::string_view text, std::string_view table, Report& report) {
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
  // What the row last given holds of quotes: nothing in a sheet, whose cells have none.
  const RowQuotes& quotes() const {
    static const RowQuotes none;
    return text_ ? text_->quotes() : none;
  }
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

// The table's rows: an OpenDocument spreadsheet, or a text table, CSV or TSV; nothing after an
// error that says why it cannot be read.
std::optional<TableRows> table_rows(std::string_view table, std::string_view bytes, TableForm form,
                                    Report& report) {
  if (form == TableForm::spreadsheet)
    return TableRows(SheetReader(bytes));
  std::optional<std::string_view> text =
      user_text(bytes, table, "table", report, "CSV UTF-8 (or import the .ods itself)");
  if (!text || !readable_table(*text, table, report))
    return std::nullopt;
  const bool tab_separated = form == TableForm::tab_separated;
  const Quoting quoting = tab_separated ? quoting_of_tab_separated(*text) : Quoting::quoted_fields;
  return TableRows(*text, tab_separated ? '\t' : ',', quoting);
}

// Whether the table was read to its end; else an error that says why not.
bool read_whole(const TableRows& rows, std::string_view table, Report& report) {
  if (const std::optional<SheetFailure>& failure = rows.failure()) {
    report.error({table}, failure->text());
    return false;
  }
  return true;
}

// Counts what a row shows besides its fields: its quotes, and its width against the first row's.
void tally_row(ImportReport& tally, const TableRow& row, const RowQuotes& quotes,
               bool rows_end_early) {
  // A quote that lost its pair takes the rows after it into one field: said, never silent.
  // The longest of such fields is the one to look at; a table whose cells hold many lines
  // (the Ministry's senses) has many a little over the mark, which are counted with it.
  if (quotes.longest_lines > kMostLinesOfAField) {
    ++tally.long_quotes;
    if (quotes.longest_lines > tally.longest_quote_lines) {
      tally.longest_quote_line = quotes.longest_line;
      tally.longest_quote_lines = quotes.longest_lines;
      tally.longest_quote_record = row.record;
    }
  }
  if (quotes.stray_line != 0) {
    if (tally.stray_quotes.count == 0) {
      tally.first_stray_line = quotes.stray_line;
      tally.first_stray_column = quotes.stray_column;
    }
    tally.stray_quotes.add(row);
  }
  if (row.fields.size() > tally.width || (row.fields.size() < tally.width && !rows_end_early)) {
    if (tally.other_widths.count == 0)
      tally.first_other_width = row.fields.size();
    tally.other_widths.add(row);
  }
}

// The warnings of the quotes the rows held.
void warn_of_quotes(const ImportReport& tally, std::string_view table, Report& report) {
  if (tally.stray_quotes.count > 0)
    report.warning({table, tally.first_stray_line, tally.first_stray_column},
                   "a quote inside a field" +
                       row_named(tally.first_stray_line, tally.stray_quotes.first_record) +
                       ", kept as a character" +
                       (tally.stray_quotes.count > 1
                            ? " (and in " + counted(tally.stray_quotes.count - 1, "other row") + ")"
                            : std::string()));
  if (tally.long_quotes > 0)
    report.warning({table, tally.longest_quote_line},
                   "a quoted field opens here" +
                       row_named(tally.longest_quote_line, tally.longest_quote_record) +
                       " and runs over " + std::to_string(tally.longest_quote_lines) + " lines" +
                       (tally.long_quotes > 1
                            ? " (and " + counted(tally.long_quotes - 1, "other field") + " over " +
                                  std::to_string(kMostLinesOfAField) + " lines)"
                            : "") +
                       "; if its closing quote is missing, the rows it holds are lost");
}

// The source's header: where it was made from, and how.
std::string header_of(const ImportColumns& picked, std::string_view file_name) {
  std::string header = "Made by tarnavelo-kit import from " + comment_safe(file_name);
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

} // namespace

long long ImportReport::skipped_rows() const {
  long long rows = 0;
  for (const RowsOfAKind& kind : skipped)
    rows += kind.count;
  return rows;
}

std::string row_named(int line, int record) {
  return line == record ? "" : " (row " + std::to_string(record) + ")";
}

std::optional<TableForm> table_form_named(std::string_view name) {
  if (has_ending(name, ".ods"))
    return TableForm::spreadsheet;
  if (has_ending(name, ".tsv"))
    return TableForm::tab_separated;
  if (has_ending(name, ".csv"))
    return TableForm::comma_separated;
  return std::nullopt;
}

std::optional<std::vector<std::string>>
columns_to_choose(std::string_view bytes, std::string_view table, TableForm form, Report& report) {
  std::optional<TableRows> rows = table_rows(table, bytes, form, report);
  TableRow row;
  if (!rows || !rows->next(row))
    return std::nullopt;
  if (ministry_columns(row.fields, Accent::sixian))
    return std::nullopt;
  return std::move(row.fields);
}

std::variant<ImportedTable, ImportFailure>
import_table(std::string_view bytes, std::string_view table, std::string_view file_name,
             const ImportOptions& options, Report& report) {
  std::optional<TableRows> rows_of_table = table_rows(table, bytes, options.form, report);
  if (!rows_of_table)
    return ImportFailure::unreadable;
  TableRows& reader = *rows_of_table;
  TableRow row;
  if (!reader.next(row)) {
    if (read_whole(reader, table, report))
      report.error({table}, "the table is empty; its first row names the columns");
    return ImportFailure::unreadable;
  }
  ImportedTable imported;
  ImportReport& tally = imported.report;
  tally.width = row.fields.size();
  std::optional<ImportColumns> chosen = import_columns(options.columns, row.fields, table, report);
  if (!chosen)
    return ImportFailure::unreadable;
  tally.columns = std::move(*chosen);
  const ImportColumns& picked = tally.columns;
  Importer importer;
  while (reader.next(row)) {
    const RowQuotes& quotes = reader.quotes();
    // A blank line is no row.
    if (row.fields.size() == 1 && trimmed_field(row.fields[0]).empty() && quotes.stray_line == 0)
      continue;
    ++tally.rows;
    tally_row(tally, row, quotes, reader.ends_rows_early());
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
      tally.skipped[static_cast<std::size_t>(*reason)].add(row);
  }
  if (!read_whole(reader, table, report))
    return ImportFailure::unreadable;
  if (reader.unclosed_quote_line() != 0) {
    report.error({table, reader.unclosed_quote_line()},
                 "a quoted field starts here and the table ends inside it");
    return ImportFailure::unclosed_quote;
  }
  warn_of_quotes(tally, table, report);
  tally.characters = importer.characters();
  tally.words = importer.words();
  tally.examples = importer.examples();
  if (tally.took_nothing())
    return imported;
  DictionarySource source = importer.source();
  tally.usages = source.usages.size();
  source.accent = picked.accent;
  source.origin = picked.ministry ? std::string(kMinistryOrigin) : std::string(file_name);
  if (picked.ministry)
    source.licence = std::string(kMinistryLicence);
  imported.source = format_source(source, header_of(picked, file_name), SourceForm::entries);
  return imported;
}

} // namespace kit
