// The import of small hand-made tables: the columns it chooses and the accent, the Ministry's
// layout known by its first row, and its tallies of the rows, read, skipped by reason, of
// another width, with quotes to look at; and the take of a headword and its syllables. The
// readings are placeholders (ka1, kb2), no language's.
#include "tables/importer.h"

#include "source/dictionary_source.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace kit {
namespace {

// The import of a table, with the messages it said.
struct Imported {
  // Holds the failure instead of a table where the import gave none, so a test checks which one it
  // is before it asks for the report or the source.
  std::variant<ImportedTable, ImportFailure> result;
  std::string messages;

  // Throws std::bad_variant_access where the import failed. The reference points into this object,
  // so the tests keep the Imported in a named variable while they read the report.
  const ImportReport& report() const { return std::get<ImportedTable>(result).report; }
  const std::string& source() const { return std::get<ImportedTable>(result).source; }
};

// Both the table and its file name are given as t.csv, whatever the form, so expected messages
// begin with "t.csv" even for a tab-separated table.
Imported import_of(std::string_view bytes, ColumnOptions columns,
                   TableForm form = TableForm::comma_separated) {
  // The failure here is a starting value that the import's result replaces. The report writes into
  // this object's own messages, so the object has to exist before the report does.
  Imported imported{ImportFailure::unreadable, ""};
  Report report(imported.messages);
  imported.result = import_table(bytes, "t.csv", "t.csv", {form, std::move(columns)}, report);
  return imported;
}

// Leaves the accent, the parts and the examples unset, so an import with these options has no
// usages to gather.
const ColumnOptions kByName = {.characters = "字", .readings = "音"};

TEST(ImportTable, TalliesItsRowsByWhatEachGives) {
  const Imported imported = import_of("字,音\n"
                                      "甲,ka1\n"
                                      "乙,kb1\n"
                                      "甲乙,ka1 kb1\n"
                                      "\n" // a blank line is no row
                                      "丙,\n"
                                      "x,ka1\n"
                                      "丁,ka\n"
                                      "甲乙,ka1\n"
                                      "丙,kc1\n",
                                      kByName);
  // Stops the test with the import's messages where there is no table; going on would make
  // report() throw.
  ASSERT_TRUE(std::holds_alternative<ImportedTable>(imported.result)) << imported.messages;
  const ImportReport& report = imported.report();
  EXPECT_EQ(report.width, 2u);
  EXPECT_EQ(report.rows, 8);
  // Each reason occurs once, at its line in the file. The blank fifth line is no row but still
  // counts as a line, so the row 丙 without a reading is at 6, not 5.
  const std::pair<Skipped, int> first_lines[] = {{Skipped::empty, 6},
                                                 {Skipped::not_han, 7},
                                                 {Skipped::bad_syllable, 8},
                                                 {Skipped::unpaired, 9}};
  for (auto [reason, line] : first_lines) {
    const RowsOfAKind& skipped = report.skipped[static_cast<std::size_t>(reason)];
    EXPECT_EQ(skipped.count, 1) << line;
    EXPECT_EQ(skipped.first_line, line);
  }
  EXPECT_EQ(report.skipped_rows(), 4);
  EXPECT_EQ(report.characters, 3u); // 甲 乙 丙
  EXPECT_EQ(report.words, 1u);
  EXPECT_EQ(report.usages, 0u);
  EXPECT_EQ(report.other_widths.count, 0);
  EXPECT_EQ(imported.messages, "");
  EXPECT_NE(imported.source().find("甲: ka1\n"), std::string::npos) << imported.source();
}

TEST(ImportTable, ChoosesTheColumnsByNameOrNumberAndTheAccentByTheReadingsColumn) {
  struct Case {
    std::string_view table;
    ColumnOptions columns;
    // Places counted from 0, while a number given as an option counts from 1: asking for "2" and
    // "3" gives 1 and 2.
    std::size_t characters, readings;
    std::optional<Accent> accent;
    // What each column was chosen as, with the text it was asked for by: a column asked for as "2"
    // is kept as "2", not as its name 字.
    std::vector<std::pair<std::string_view, std::string>> named;
  };
  const Case cases[] = {
      {"號,字,音\n1,甲,ka1\n",
       kByName,
       1,
       2,
       std::nullopt,
       {{"the characters", "字"}, {"the readings", "音"}}},
      {"號,字,音\n1,甲,ka1\n",
       {.characters = "2", .readings = "3"},
       1,
       2,
       std::nullopt,
       {{"the characters", "2"}, {"the readings", "3"}}},
      {"字,四縣腔音讀\n甲,ka1\n",
       {.characters = "1", .readings = "四縣腔音讀"},
       0,
       1,
       Accent::sixian,
       {{"the characters", "1"}, {"the readings", "四縣腔音讀"}}},
      {"字,音\n甲,ka1\n",
       {.characters = "字", .readings = "音", .accent = "hailu"},
       0,
       1,
       Accent::hailu,
       {{"the characters", "字"}, {"the readings", "音"}}},
  };
  for (const Case& c : cases) {
    const Imported imported = import_of(c.table, c.columns);
    // An ASSERT leaves the whole test, not just this turn of the loop, so the cases after a failed
    // import are not run.
    ASSERT_TRUE(std::holds_alternative<ImportedTable>(imported.result)) << imported.messages;
    const ImportColumns& picked = imported.report().columns;
    EXPECT_EQ(picked.characters, c.characters) << c.table;
    EXPECT_EQ(picked.readings, c.readings) << c.table;
    EXPECT_EQ(picked.accent, c.accent) << c.table;
    EXPECT_EQ(picked.named, c.named) << c.table;
    // One accent's column, as in the third case, sets the accent but does not make the table the
    // Ministry's.
    EXPECT_FALSE(picked.ministry);
    EXPECT_FALSE(picked.parts || picked.examples);
  }
}

TEST(ImportTable, KnowsTheMinistrysLayoutByItsFirstRow) {
  const std::string_view table =
      "詞目,四縣腔音讀,海陸腔音讀,大埔腔音讀,饒平腔音讀,詔安腔音讀,南四縣腔音讀,詞性,釋義\n"
      "甲乙,ka1 kb1,kc2 kd2,,,,,名,\"1.一 例：甲乙好。\"\n";
  // No columns are asked for: the first row alone settles them. With no accent given either, the
  // readings come from the 四縣 column, at place 1.
  const Imported sixian = import_of(table, {});
  ASSERT_TRUE(std::holds_alternative<ImportedTable>(sixian.result)) << sixian.messages;
  const ImportColumns& picked = sixian.report().columns;
  EXPECT_TRUE(picked.ministry);
  EXPECT_TRUE(picked.senses);
  EXPECT_EQ(picked.characters, 0u);
  EXPECT_EQ(picked.readings, 1u);
  EXPECT_EQ(picked.parts, 7u);
  // The examples' column is 釋義, the last of the nine. It holds the meanings as well, and the one
  // example counted below is the text after 例： in its cell.
  EXPECT_EQ(picked.examples, 8u);
  EXPECT_EQ(picked.accent, Accent::sixian);
  EXPECT_EQ(sixian.report().usages, 1u);
  EXPECT_EQ(sixian.report().examples, 1u);
  EXPECT_NE(sixian.source().find("CC BY-ND 3.0 TW"), std::string::npos) << sixian.source();

  // The same bytes with another accent: the readings move from place 1 to place 2, so 甲乙 is read
  // kc2 kd2 and not ka1 kb1.
  const Imported hailu = import_of(table, {.accent = "hailu"});
  ASSERT_TRUE(std::holds_alternative<ImportedTable>(hailu.result)) << hailu.messages;
  EXPECT_EQ(hailu.report().columns.readings, 2u);
  EXPECT_EQ(hailu.report().columns.accent, Accent::hailu);
  EXPECT_NE(hailu.source().find("甲乙: kc2 kd2"), std::string::npos) << hailu.source();
}

TEST(ImportTable, OffersTheColumnsToChooseFromWhereTheTableIsNotTheMinistrys) {
  std::string messages;
  Report report(messages);
  EXPECT_EQ(columns_to_choose("字,音,例\n甲,ka1,\n", "t.csv", TableForm::comma_separated, report),
            (std::vector<std::string>{"字", "音", "例"}));
  EXPECT_EQ(columns_to_choose("字\t音\n", "t.tsv", TableForm::tab_separated, report),
            (std::vector<std::string>{"字", "音"}));
  // The headword and the six accents' columns are enough to know the layout; 詞性 and 釋義 are absent
  // here, and still there is nothing to choose.
  EXPECT_EQ(columns_to_choose("詞目,四縣腔音讀,海陸腔音讀,大埔腔音讀,饒平腔音讀,詔安腔音讀,"
                              "南四縣腔音讀\n",
                              "t.csv", TableForm::comma_separated, report),
            std::nullopt);
  // Checked before the last two calls, which test what is returned for a table that is empty or
  // cannot be read and leave the messages unchecked.
  EXPECT_EQ(messages, "");
  EXPECT_EQ(columns_to_choose("", "t.csv", TableForm::comma_separated, report), std::nullopt);
  EXPECT_EQ(columns_to_choose("PK\x03\x04", "t.ods", TableForm::spreadsheet, report), std::nullopt);
}

TEST(ImportTable, TalliesRowsOfAnotherWidthAndQuotesToLookAt) {
  const Imported imported = import_of("字,音\n"
                                      "甲,ka1,x\n"
                                      "乙,k\"b1\n"
                                      "丙,kc1,\"1\n2\n3\n4\n5\n6\"\n"
                                      "丁\n",
                                      kByName);
  ASSERT_TRUE(std::holds_alternative<ImportedTable>(imported.result)) << imported.messages;
  const ImportReport& report = imported.report();
  // The rows of 甲 and 丙 have three fields and that of 丁 has one, against the first row's two. 甲
  // comes first, so its line and its width are the ones kept.
  EXPECT_EQ(report.other_widths.count, 3);
  EXPECT_EQ(report.other_widths.first_line, 2);
  EXPECT_EQ(report.first_other_width, 3u);
  EXPECT_EQ(report.stray_quotes.count, 1);
  EXPECT_EQ(report.first_stray_line, 3);
  // Columns count characters, not bytes: 乙, the comma and k come before the quote, which makes it
  // the fourth, though 乙 takes three bytes in UTF-8.
  EXPECT_EQ(report.first_stray_column, 4);
  EXPECT_EQ(report.long_quotes, 1);
  EXPECT_EQ(report.longest_quote_line, 4);
  EXPECT_EQ(report.longest_quote_lines, 6);
  // Records count the first row as 1 and a quoted field's lines as one record, so 丙 is record 4
  // and 丁 record 5, however many lines lie between them.
  EXPECT_EQ(report.longest_quote_record, 4);
  // The fifth record starts on the file's tenth line.
  EXPECT_EQ(report.skipped[static_cast<std::size_t>(Skipped::empty)].first_line, 10);
  EXPECT_EQ(report.skipped[static_cast<std::size_t>(Skipped::empty)].first_record, 5);
  EXPECT_EQ(imported.messages,
            "t.csv:3:4: warning: a quote inside a field, kept as a character\n"
            "t.csv:4: warning: a quoted field opens here and runs over 6 lines; if its closing "
            "quote is missing, the rows it holds are lost\n");
}

TEST(ImportTable, ATabSeparatedTableNotExportedWithQuotesReadsThemAsCharacters) {
  // A field that opens with a quote and goes on after its closing one: the table has no quoting.
  const Imported imported =
      import_of("字\t音\n甲\t\"k\"a1\n乙\tkb1\n", kByName, TableForm::tab_separated);
  ASSERT_TRUE(std::holds_alternative<ImportedTable>(imported.result)) << imported.messages;
  // With the whole table read as unquoted, its quotes are plain characters and none is tallied as
  // stray. They stay in the reading, so "k"a1 fails as a syllable, and 乙 is the one character
  // taken.
  EXPECT_EQ(imported.report().stray_quotes.count, 0);
  EXPECT_EQ(imported.report().skipped[static_cast<std::size_t>(Skipped::bad_syllable)].count, 1);
  EXPECT_EQ(imported.report().characters, 1u);
}

TEST(ImportTable, GivesNoSourceForATableItCannotImport) {
  struct Case {
    std::string_view table;
    ColumnOptions columns;
    std::optional<ImportFailure> failure; // nothing: a report that took nothing
    std::string_view messages;
  };
  const Case cases[] = {
      {"", kByName, ImportFailure::unreadable,
       "t.csv: the table is empty; its first row names the columns\n"},
      {"字,音\n甲,\"ka1\n", kByName, ImportFailure::unclosed_quote,
       "t.csv:2: a quoted field starts here and the table ends inside it\n"},
      {"字,音\n甲,ka1\n",
       {.characters = "字"},
       ImportFailure::unreadable,
       "t.csv:1: the first row is not the Ministry's table's (詞目 and the six accents' 腔音讀 "
       "columns); give the columns of the headwords and of their readings by --characters and "
       "--readings\n"},
      {"字,音\n甲,ka1\n",
       {.characters = "字", .readings = "4"},
       ImportFailure::unreadable,
       "t.csv:1: the first row has 2 columns, not 4; give a name of the first row or a number "
       "from 1: 字, 音\n"},
      {"字,四縣腔音讀\n甲,ka1\n",
       {.characters = "字", .readings = "2", .accent = "hailu"},
       ImportFailure::unreadable,
       "t.csv:1: --accent hailu names another accent than the readings' column 四縣腔音讀 "
       "(sixian)\n"},
      {"字,音\nx,ka1\n甲,\n", kByName, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const Imported imported = import_of(c.table, c.columns);
    EXPECT_EQ(imported.messages, c.messages) << c.table;
    if (c.failure) {
      // Turns a result that is not a failure into an empty optional, so that it shows as a
      // mismatch with the case's table instead of std::get throwing.
      EXPECT_EQ(std::get_if<ImportFailure>(&imported.result) != nullptr
                    ? std::optional(std::get<ImportFailure>(imported.result))
                    : std::nullopt,
                c.failure)
          << c.table;
      // A failure carries no report or source, so the checks below do not apply to it.
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<ImportedTable>(imported.result)) << c.table;
    EXPECT_TRUE(imported.report().took_nothing());
    EXPECT_EQ(imported.report().rows, 2);
    EXPECT_EQ(imported.report().skipped_rows(), 2);
    EXPECT_EQ(imported.source(), "");
  }
}

TEST(Importer, AWordMayHoldASquareForASyllableWithoutACharacterButNoCharacterIsOne) {
  // Placeholder syllables. □ stands for any syllable without a character: in a word it is read
  // as the word reads it, without one it is no headword, and it gets no reading of its own.
  kit::Importer importer;
  // An empty result means the row was taken. Both rows give 甲 the reading kb1 and differ in the
  // square's syllable, so the word gets two readings and the character one.
  EXPECT_EQ(importer.take("□甲", "ka1 kb1"), std::nullopt);
  EXPECT_EQ(importer.take("□甲", "kc1 kb1"), std::nullopt);
  EXPECT_EQ(importer.take("□", "ka1"), kit::Skipped::not_han);
  EXPECT_EQ(importer.take("□□", "ka1 kb1"), kit::Skipped::not_han);
  // Asked for after the last take, since it moves the usages out of the importer.
  const kit::DictionarySource source = importer.source();
  ASSERT_EQ(source.readings.size(), 1u);
  EXPECT_EQ(source.readings[0].character, U'甲');
  // One entry for each reading of a word, not for each word: □甲 stands twice. Each reading has one
  // row, and the tie keeps the table's order, ka1 kb1 before kc1 kb1.
  ASSERT_EQ(source.words.size(), 2u);
  EXPECT_EQ(source.words[0].characters, U"□甲");
  EXPECT_EQ(source.words[1].syllables, (std::vector<std::string>{"kc1", "kb1"}));
}

} // namespace
} // namespace kit
