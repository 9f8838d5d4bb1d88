// The kit's parts in-process: the code page's table, the dictionary's source read and written
// back, the dictionary's bytes as the program's loader reads them, the text's conversion, the
// table reader and the source's lookup.
#include "dictionary/dictionary_file.h"
#include "hakka/tone_mark_file.h"
#include "hakka/tones.h"
#include "loaded_tables.h"
#include "lookup/lines_ahead.h"
#include "lookup/source_lookup.h"
#include "messages/report.h"
#include "page/legend.h"
#include "source/dictionary_source.h"
#include "source/source_merge.h"
#include "source/source_parser.h"
#include "source/source_writer.h"
#include "system/posix_thread.h"
#include "tables/importer.h"
#include "tables/table.h"
#include "tarnavelo_readers.h"
#include "text/characters.h"
#include "text/cp950.h"
#include "text/text_conversion.h"
#include "text/user_file.h"
#include "text/utf8.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <vector>

namespace kit {

// The readings in the order shown.
std::vector<std::string_view> in_order(const Readings& readings) {
  std::vector<std::string_view> list;
  for (std::size_t i = 0; i < readings.size(); ++i)
    list.push_back(readings[i]);
  return list;
}

// A failed comparison shows the readings as a list of them.
void PrintTo(const Readings& readings, std::ostream* out) {
  *out << ::testing::PrintToString(in_order(readings));
}

} // namespace kit

namespace {

using tarnavelo::Cell;

TEST(CodePage950, HasTheCodesThatBig5Lacks) {
  struct Case {
    std::uint16_t code;
    char32_t code_point;
    std::uint16_t encoded; // the code the character encodes to: of two, Windows's choice
  };
  // The seven characters added at F9D6, the box-drawing characters from F9F9, the euro sign.
  const Case cases[] = {{0xF9D6, U'碁', 0xF9D6}, {0xF9D7, U'銹', 0xF9D7}, {0xF9D8, U'裏', 0xF9D8},
                        {0xF9D9, U'墻', 0xF9D9}, {0xF9DA, U'恒', 0xF9DA}, {0xF9DB, U'粧', 0xF9DB},
                        {0xF9DC, U'嫺', 0xF9DC}, {0xF9F9, U'═', 0xF9F9},  {0xF9FA, U'╭', 0xA27E},
                        {0xF9FB, U'╮', 0xA2A1},  {0xF9FC, U'╰', 0xA2A2},  {0xF9FD, U'╯', 0xA2A3},
                        {0xF9FE, U'▓', 0xF9FE},  {0xA3E1, U'€', 0xA3E1},  {0xA7DA, U'我', 0xA7DA},
                        {0xA140, U'　', 0xA140}};
  for (const Case& c : cases) {
    EXPECT_EQ(kit::cp950::decode(c.code >> 8, c.code & 0xFF), c.code_point) << std::hex << c.code;
    EXPECT_EQ(kit::cp950::encode(c.code_point), c.encoded) << std::hex << c.code;
  }
}

TEST(CodePage950, HasNoCodeForWhatItLacks) {
  EXPECT_EQ(kit::cp950::encode(U'个'), 0);
  EXPECT_EQ(kit::cp950::encode(U'a'), 0); // single bytes, not cells
  EXPECT_EQ(kit::cp950::encode(U'😀'), 0);
  EXPECT_EQ(kit::cp950::decode(0xFA, 0x40), 0); // the user-defined area
  EXPECT_EQ(kit::cp950::decode(0xA4, 0x7F), 0); // no trail byte
}

TEST(CodePage950, GivesEachOfTwoCodesItsOwnCharacterButEncodesOne) {
  // ═ stands at F9F9 and at A2A4; Windows encodes it to F9F9.
  EXPECT_EQ(kit::cp950::decode(0xA2, 0xA4), U'═');
  EXPECT_EQ(kit::cp950::encode(U'═'), 0xF9F9);
}

kit::DictionarySource parsed(std::string_view text, bool allow_duplicates = false) {
  kit::Report report;
  std::optional<kit::DictionarySource> source =
      kit::parse_source(text, "source.txt", allow_duplicates, kit::SourceLimits::program, report);
  EXPECT_TRUE(source.has_value()) << text;
  return source.value_or(kit::DictionarySource{});
}

TEST(DictionarySource, WritesBackWhatItReads) {
  const std::string text = "# The dictionary t-grid1.dat\n"
                           "a1      阿<A140><2020><A2A4>═\n"
                           "zero0\n"
                           "ngai2   涯我我\n"
                           "ngai2   我\n"
                           "eightle8 碁\n"
                           "trailer = -12\n";
  kit::DictionarySource source = parsed(text, true);
  ASSERT_EQ(source.groups.size(), 5u);
  EXPECT_EQ(source.groups[0].cells.size(), 5u); // ═ is F9F9, <A2A4> its other code
  EXPECT_EQ(source.groups[0].cells[1].view(), "\xA1\x40");
  EXPECT_EQ(source.trailer, -12);
  EXPECT_EQ(
      kit::format_source(source, "The dictionary t-grid1.dat", kit::SourceForm::syllable_lines),
      text);
}

TEST(DictionarySource, ReadsEveryLineEndAlike) {
  const std::string lf = "a1 阿\nxxx2 好\n我: xxx3 a1\n# a comment\ntrailer = 7\n";
  const std::string bytes = kit::dictionary_bytes(parsed(lf));
  for (std::string_view end : {"\r\n", "\r"}) {
    std::string other;
    for (char c : lf)
      other += c == '\n' ? std::string(end) : std::string(1, c);
    EXPECT_EQ(kit::dictionary_bytes(parsed(other)), bytes) << kit::hex_bytes(end);
  }
}

// Readings in placeholders (xxx) but for 𠊎 ngai11, as the Ministry of Education's Hakka
// dictionary gives it in Sixian.
TEST(DictionarySource, WritesEntriesAndWordsBackInEitherForm) {
  const std::string text = "# made\n"
                           "阿: a1 xxx2\n"
                           "𠊎: ngai11 xxx3\n"
                           "好: xxx2\n"
                           "阿好: a1 xxx2\n";
  kit::DictionarySource source = parsed(text);
  EXPECT_EQ(kit::format_source(source, "made", kit::SourceForm::entries), text);
  std::string lines = kit::format_source(source, "made", kit::SourceForm::syllable_lines);
  EXPECT_EQ(lines, "# made\n"
                   "a1      阿\n"
                   "xxx2    阿好\n"
                   "𠊎: ngai11 xxx3\n"
                   "阿好: a1 xxx2\n");
  // Each character keeps its readings' order; the characters come in the order of the lines.
  EXPECT_EQ(kit::format_source(parsed(lines), "made", kit::SourceForm::entries), "# made\n"
                                                                                 "阿: a1 xxx2\n"
                                                                                 "好: xxx2\n"
                                                                                 "𠊎: ngai11 xxx3\n"
                                                                                 "阿好: a1 xxx2\n");
}

// A syllable's shape, which a source's reader, import and dump all go by: what one takes the
// others take. The readings are placeholders but ngai11, 𠊎 in the Ministry's dictionary.
TEST(DictionarySource, ASyllableIsLettersThenItsToneWhereverItIsRead) {
  const std::string shape = "; a syllable is letters, then its tone's digits (ngai11)\n";
  const std::pair<std::string, std::string> cases[] = {
      {"ngai11", ""},
      {"Xx2", ""},
      {"abcdefg1", ""},
      {"x1234567", ""},
      {".", "source.txt:1:4: the syllable '.' starts with '.'" + shape},
      {"x", "source.txt:1:4: the syllable 'x' has no tone's digits" + shape},
      {"24", "source.txt:1:4: '24' is a tone without its letters" + shape},
      {"x1y2", "source.txt:1:6: the syllable 'x1y2' holds 'y' after its tone" + shape},
      {"x-1", "source.txt:1:5: the syllable 'x-1' holds '-'" + shape},
      {"abcdefgh1", "source.txt:1:4: the syllable 'abcdefgh1' is longer than 8 bytes\n"},
      // A diacritic is not a Han character's mark to pass over: it is named, never dropped.
      {"a\u030124", "source.txt:1:5: the syllable 'a\u030124' holds the mark U+0301, which is "
                    "not printable ASCII; write it without diacritics\n"},
  };
  for (const auto& [syllable, said] : cases) {
    std::string messages;
    kit::Report report(messages);
    std::optional<kit::DictionarySource> source = kit::parse_source(
        "阿: " + syllable + "\n", "source.txt", false, kit::SourceLimits::program, report);
    EXPECT_EQ(messages, said) << syllable;
    EXPECT_EQ(source.has_value(), said.empty()) << syllable;
    kit::Importer importer;
    EXPECT_EQ(importer.take("阿", syllable),
              said.empty() ? std::nullopt : std::optional(kit::Skipped::bad_syllable))
        << syllable;
    std::string field = syllable;
    field.resize(std::max<std::size_t>(field.size(), tarnavelo::kSyllableWidth), ' ');
    EXPECT_EQ(kit::writable_syllable(field), said.empty()) << syllable;
  }
}

TEST(Importer, AWordMayHoldASquareForASyllableWithoutACharacterButNoCharacterIsOne) {
  // Placeholder syllables. □ stands for any syllable without a character: in a word it is read
  // as the word reads it, without one it is no headword, and it gets no reading of its own.
  kit::Importer importer;
  EXPECT_EQ(importer.take("□甲", "ka1 kb1"), std::nullopt);
  EXPECT_EQ(importer.take("□甲", "kc1 kb1"), std::nullopt);
  EXPECT_EQ(importer.take("□", "ka1"), kit::Skipped::not_han);
  EXPECT_EQ(importer.take("□□", "ka1 kb1"), kit::Skipped::not_han);
  const kit::DictionarySource source = importer.source();
  ASSERT_EQ(source.readings.size(), 1u);
  EXPECT_EQ(source.readings[0].character, U'甲');
  ASSERT_EQ(source.words.size(), 2u);
  EXPECT_EQ(source.words[0].characters, U"□甲");
  EXPECT_EQ(source.words[1].syllables, (std::vector<std::string>{"kc1", "kb1"}));
}

TEST(DictionarySource, EscapesWhatACharacterWouldNotGiveBack) {
  // A2A4 decodes to ═, which encodes to F9F9; A140 is the ideographic space, a separator.
  EXPECT_EQ(kit::cell_in_source(Cell{{'\xA2', '\xA4'}}), "<A2A4>");
  EXPECT_EQ(kit::cell_in_source(Cell{{'\xA1', '\x40'}}), "<A140>");
  EXPECT_EQ(kit::cell_in_source(Cell{{' ', ' '}}), "<2020>");
  EXPECT_EQ(kit::cell_in_source(Cell{{'\xA7', '\xDA'}}), "我");
}

// What the program's lists hold after loading the bytes.
struct Loaded {
  std::vector<std::string> chars;
  std::vector<std::string> sound;
};

Loaded load(std::string_view bytes, std::size_t entries) {
  auto dictionary = tarnavelo::load_dictionary(bytes, "t-grid1.dat");
  EXPECT_TRUE(dictionary) << (dictionary ? "" : dictionary.failure().message);
  Loaded loaded;
  for (std::size_t k = 0; dictionary && k < entries; ++k) {
    const tarnavelo::ExpandedDictionary& tables = tarnavelo::LoadedTables::of(*dictionary);
    loaded.chars.emplace_back(tables.chars[k].view());
    loaded.sound.emplace_back(tables.sound[k].view());
  }
  return loaded;
}

TEST(DictionaryFile, IsWhatTheProgramsLoaderReadsAsTheSourceSays) {
  kit::DictionarySource source = parsed("ho3 好\nzero0\nhau3 好我\n");
  std::string bytes = kit::dictionary_bytes(source);
  EXPECT_EQ(bytes.size(), 1044u * 42 + 541u * 162 + 541u * 62 + 8);
  Loaded loaded = load(bytes, 4);
  EXPECT_EQ(loaded.chars, (std::vector<std::string>{"\xA6\x6E", "\xA6\x6E", "\xA7\xDA", "  "}));
  EXPECT_EQ(loaded.sound,
            (std::vector<std::string>{"ho3     ", "hau3    ", "hau3    ", std::string(8, '\0')}));
  EXPECT_TRUE(bytes.ends_with("     3\r\n")); // the trailer: the number of characters
}

TEST(DictionaryFile, ALoaderFailureIsCaughtWithTheLinesReadBeforeIt) {
  auto dictionary = tarnavelo::load_dictionary("ab\r\ncd\r\n", "t-grid1.dat");
  ASSERT_FALSE(dictionary);
  const tarnavelo::ReadFailure& failure = dictionary.failure();
  EXPECT_EQ(failure.problem, tarnavelo::ReadProblem::ends_early);
  EXPECT_EQ(failure.line, 3);
  EXPECT_EQ(failure.message, "fmt: end of file");
}

TEST(TextConversion, GivesTheProgramOneCharacterACell) {
  struct Case {
    std::string_view input;
    std::string_view bytes;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF我", "\xA7\xDA\r\n"},             // the byte-order mark dropped
      {"Ha 1", "\xA2\xD6\xA2\xE9  \xA2\xB0\r\n"},     // full-width forms; a blank is a blank cell
      {"我\r\n\n我", "\xA7\xDA\r\n\r\n\xA7\xDA\r\n"}, // CR LF, LF, and no line end at the end
      {"碁", "\xF9\xD6\r\n"},
      {"", ""},
  };
  for (const Case& c : cases) {
    kit::PreparedText text = kit::prepare_text(c.input, kit::TextEncoding::utf8, false);
    EXPECT_EQ(text.bytes, c.bytes) << c.input;
    EXPECT_TRUE(text.unwritable.empty()) << c.input;
  }
}

TEST(TextConversion, WrapsLongLinesAndStopsPastTheLastLine) {
  std::string line;
  for (int i = 0; i < 51; ++i)
    line += "我";
  kit::PreparedText text = kit::prepare_text(line, kit::TextEncoding::utf8, false);
  EXPECT_EQ(text.lines, 2);
  EXPECT_EQ(text.wrapped_lines, 1);
  EXPECT_EQ(text.bytes.substr(100, 6), "\r\n\xA7\xDA\r\n");

  std::string many;
  for (int i = 0; i < 5000; ++i)
    many += "a\n";
  EXPECT_FALSE(kit::prepare_text(many, kit::TextEncoding::utf8, false).past_last_line);
  many += "\n";
  kit::PreparedText too_long = kit::prepare_text(many, kit::TextEncoding::utf8, false);
  ASSERT_TRUE(too_long.past_last_line);
  EXPECT_EQ(too_long.past_last_line->line, 5001);
}

TEST(TextConversion, ListsWhatTheCodePageLacksAndReplacesItWhenAsked) {
  kit::PreparedText listed = kit::prepare_text("a个\xFF", kit::TextEncoding::utf8, false);
  ASSERT_EQ(listed.unwritable.size(), 2u);
  EXPECT_EQ(listed.unwritable[0].place.column, 2);
  EXPECT_EQ(listed.unwritable[0].what, "个 (U+4E2A) has no code in code page 950 (Big5)");
  EXPECT_EQ(listed.unwritable[1].what, "byte FF is not UTF-8");
  kit::PreparedText replaced = kit::prepare_text("个", kit::TextEncoding::utf8, true);
  EXPECT_EQ(replaced.bytes, "\xA1\xBC\r\n");
  EXPECT_EQ(replaced.replaced, 1);
}

TEST(PersonFile, FindsTheFirstLineEndOfAnyKind) {
  constexpr std::size_t none = std::string_view::npos;
  struct Case {
    std::string_view text;
    std::size_t from, end;
  } cases[] = {
      {"ab\ncd", 0, 2},  {"ab\r\ncd", 0, 2}, {"a\rb\nc", 0, 1}, {"ab\nc\rd", 3, 4}, {"ab", 0, none},
      {"ab\n", 3, none}, {"", 0, none},      {"\n", 0, 0},      {"a\rb", 2, none},  {"ab\r", 0, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kit::find_line_end(c.text, c.from), c.end) << c.text << " from " << c.from;
}

TEST(Utf8, DecodesInlineAsByTheLeadBytesShape) {
  // Every sequence of one to three bytes, each at the end of the text too.
  long differing = 0;
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      for (int third = 0; third < 256; ++third) {
        const char bytes[] = {static_cast<char>(first), static_cast<char>(second),
                              static_cast<char>(third)};
        for (std::size_t length = 1; length <= 3; ++length) {
          const std::string_view text(bytes, length);
          const kit::utf8::Decoded inline_ = kit::utf8::decode(text, 0);
          const kit::utf8::Decoded general = kit::utf8::decode_by_shape(text, 0);
          differing += inline_.code_point != general.code_point ||
                       inline_.length != general.length || inline_.valid != general.valid;
        }
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST(Characters, AMarkIsOneOfTheTablesRunsAtEveryCodePoint) {
  long differing = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    const bool in_a_run =
        std::any_of(kit::kCombiningMarks.begin(), kit::kCombiningMarks.end(),
                    [&](const auto& run) { return run.first <= c && c <= run.last; });
    differing += kit::is_mark(c) != in_a_run;
  }
  EXPECT_EQ(differing, 0);
}

TEST(Utf8, TakesABrokenCharacterAsOneMistake) {
  struct Case {
    std::string_view text;
    std::vector<std::size_t> lengths; // of what is taken, one piece after another
    std::vector<bool> valid;
  };
  // The longest start that some character could have is one piece; a byte that cannot go on it
  // starts the next.
  const Case cases[] = {
      {"a\xE2\x98"
       "b",
       {1, 2, 1},
       {true, false, true}},
      {"\xE2\x98\x83", {3}, {true}},
      {"\xF0\x9F\x98", {3}, {false}},
      {"\xC0\xAF", {1, 1}, {false, false}},               // overlong: C0 starts nothing
      {"\xE0\x80\x80", {1, 1, 1}, {false, false, false}}, // overlong three bytes
      {"\xED\xA0\x80", {1, 1, 1}, {false, false, false}}, // a surrogate
      {"\xF4\x90\x80\x80", {1, 1, 1, 1}, {false, false, false, false}}, // past U+10FFFF
      {"\xF0\x90\x80"
       "a",
       {3, 1},
       {false, true}},
      {"\xFF\xFE", {1, 1}, {false, false}},
  };
  for (const Case& c : cases) {
    std::vector<std::size_t> lengths;
    std::vector<bool> valid;
    for (std::size_t at = 0; at < c.text.size();) {
      kit::utf8::Decoded decoded = kit::utf8::decode(c.text, at);
      lengths.push_back(decoded.length);
      valid.push_back(decoded.valid);
      at += decoded.length;
    }
    EXPECT_EQ(lengths, c.lengths) << kit::hex_bytes(c.text);
    EXPECT_EQ(valid, c.valid) << kit::hex_bytes(c.text);
  }
  kit::PreparedText text = kit::prepare_text("a\xE2\x98"
                                             "b",
                                             kit::TextEncoding::utf8, true);
  ASSERT_EQ(text.unwritable.size(), 1u);
  EXPECT_EQ(text.unwritable[0].what, "bytes E2 98 are not UTF-8");
  EXPECT_EQ(text.replaced, 1);
}

TEST(TextConversion, ReadsCodePage950AndKeepsCodesItsTableLacks) {
  kit::PreparedText text = kit::prepare_text("A\xA7\xDA\xFA\x40", kit::TextEncoding::cp950, false);
  EXPECT_EQ(text.bytes, "\xA2\xCF\xA7\xDA\xFA\x40\r\n");
  EXPECT_TRUE(text.unwritable.empty());
}

TEST(TextConversion, TakesNoByteFFAsATrailByte) {
  kit::PreparedText text = kit::prepare_text("\xA4\xFF", kit::TextEncoding::cp950, false);
  ASSERT_EQ(text.unwritable.size(), 2u);
  EXPECT_EQ(text.unwritable[0].what, "byte A4 is not code page 950");
  EXPECT_EQ(text.unwritable[1].what, "byte FF is not code page 950");
}

std::vector<kit::TableRow> rows_of(std::string_view bytes, char separator = ',') {
  kit::TableReader reader(bytes, separator);
  std::vector<kit::TableRow> rows;
  for (kit::TableRow row; reader.next(row);)
    rows.push_back(row);
  return rows;
}

using Fields = std::vector<std::string>;

TEST(Table, ReadsFieldsAsRfc4180QuotesThem) {
  struct Case {
    std::string_view bytes;
    std::vector<Fields> rows;
  };
  const Case cases[] = {
      {"a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"\"a,b\",\"say \"\"hi\"\"\"\n", {{"a,b", "say \"hi\""}}},
      {"\"two\r\nlines\",x\n", {{"two\nlines", "x"}}}, // a line feed, whatever the line end
      {"a,,\n\n,\n", {{"a", "", ""}, {""}, {"", ""}}},
      {"\"\",\"\"\"\"\n", {{"", "\""}}},
      {"a\"b,c\n", {{"a\"b", "c"}}},            // a quote inside an unquoted field is kept
      {"a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}}, // lone carriage returns end rows too
  };
  for (const Case& c : cases) {
    std::vector<Fields> rows;
    for (const kit::TableRow& row : rows_of(c.bytes))
      rows.push_back(row.fields);
    EXPECT_EQ(rows, c.rows) << c.bytes;
  }
}

TEST(Table, CountsTheLinesWhereRowsStartAndFindsAnUnclosedQuote) {
  std::vector<kit::TableRow> rows = rows_of("h\t\"x\ny\"\nn\tm\n", '\t');
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].fields, (Fields{"h", "x\ny"}));
  EXPECT_EQ(rows[1].line, 3);
  EXPECT_EQ(rows[1].fields, (Fields{"n", "m"}));
  kit::TableReader reader("a\n\"b,c\nd", ',');
  kit::TableRow row;
  while (reader.next(row)) {
  }
  EXPECT_EQ(reader.unclosed_quote_line(), 2);
}

TEST(Report, ShowsOnATerminalWhatAControlOrAnInvisibleCharacterWouldHide) {
  const std::tuple<std::string_view, std::string_view> cases[] = {
      {"\x1b[2J\x7f", "\\x1b[2J\\x7f"},
      {"\xff", "\\xff"},
      {"\u0085", "\\u0085"},
      {"\u202a\u202e\u2066\u2069", "\\u202a\\u202e\\u2066\\u2069"},
      {"\u00ad\u200b\u2028\u2029\ufeff", "\\u00ad\\u200b\\u2028\\u2029\\ufeff"},
      {"\U000e0001\U000e0041\U000e007f", "\\U000e0001\\U000e0041\\U000e007f"},
      // Kept: the tab and the line feed, letters, Han characters, marks and variation selectors.
      {"a\tb\n", "a\tb\n"},
      {"\u00e9\U00020000\u0301\U000e0100", "\u00e9\U00020000\u0301\U000e0100"},
  };
  for (const auto& [text, shown] : cases)
    EXPECT_EQ(kit::terminal_safe(text), shown) << text;
}

// The readings of each character of the line, as the source's lookup gives them.
std::vector<Fields> looked_up(std::string_view source, std::string_view text) {
  std::string messages;
  kit::Report report(messages);
  std::optional<kit::DictionarySource> parsed_source =
      kit::parse_source(source, "source.txt", false, kit::SourceLimits::none, report);
  EXPECT_TRUE(parsed_source) << messages;
  kit::AnnotatedLine line;
  kit::SourceLookup lookup(*parsed_source); // which the line's readings are views of
  lookup.annotate(text, {"t", 1}, report, line);
  std::vector<Fields> readings;
  for (const kit::AnnotatedCharacter& character : line) {
    const std::vector<std::string_view> in_order = kit::in_order(character.readings);
    readings.emplace_back(in_order.begin(), in_order.end());
  }
  return readings;
}

TEST(SourceLookup, SplitsALineIntoTheFewestPiecesTheWordsFurthestRightOnATie) {
  // Placeholder syllables; the point is which entry gives each character its reading.
  const std::string_view source =
      "甲: xxx1 xxx2\n乙: xxx3\n甲乙: xxx4 xxx5\n甲乙丙: xxx6 xxx7 xxx8\n"
      "乙丙丁: xxx9 xxx10 xxx11\n";
  struct Case {
    std::string_view text;
    std::vector<Fields> readings;
  };
  const Case cases[] = {
      {"甲乙丙", {{"xxx6"}, {"xxx7"}, {"xxx8"}}},
      // 甲乙丙 丁 and 甲 乙丙丁 are two pieces each: the word further right is taken.
      {"甲乙丙丁", {{"xxx1", "xxx2"}, {"xxx9"}, {"xxx10"}, {"xxx11"}}},
      {"甲乙甲乙丙丁", {{"xxx4"}, {"xxx5"}, {"xxx1", "xxx2"}, {"xxx9"}, {"xxx10"}, {"xxx11"}}},
      {"乙甲丙", {{"xxx3"}, {"xxx1", "xxx2"}, {}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(looked_up(source, c.text), c.readings) << c.text;
}

TEST(SourceLookup, AWordsOtherReadingsFollowAndACharacterOutsideWordsTakesItsSurroundings) {
  // 甲 takes xxx2 before 丁 inside the word 丙甲丁戊; outside every word, beside 丁, it is read so.
  const std::string_view source = "甲: xxx1 xxx2\n甲乙: xxx4 xxx5\n甲乙: xxx4 xxx12\n"
                                  "丙甲丁戊: xxx13 xxx2 xxx14 xxx15\n";
  EXPECT_EQ(looked_up(source, "甲乙"), (std::vector<Fields>{{"xxx4"}, {"xxx5", "xxx12"}}));
  EXPECT_EQ(looked_up(source, "甲丁"), (std::vector<Fields>{{"xxx2", "xxx1"}, {}}));
  EXPECT_EQ(looked_up(source, "甲"), (std::vector<Fields>{{"xxx1", "xxx2"}}));
}

// Each character's readings as the source's lookup shows them, and what chose the first, with a
// person's own source on top where one is given.
std::vector<std::pair<Fields, kit::Chosen>> shown(std::string_view source, std::string_view own,
                                                  std::string_view text) {
  std::string messages;
  kit::Report report(messages);
  std::optional<kit::DictionarySource> merged =
      kit::parse_source(source, "source.txt", false, kit::SourceLimits::none, report);
  std::optional<kit::DictionarySource> added =
      kit::parse_source(own, "own.txt", false, kit::SourceLimits::none, report);
  EXPECT_TRUE(merged && added) << messages;
  if (!own.empty())
    kit::merge_source(*merged, *added);
  kit::AnnotatedLine line;
  kit::SourceLookup lookup(*merged);
  lookup.annotate(text, {"t", 1}, report, line);
  std::vector<std::pair<Fields, kit::Chosen>> readings;
  for (const kit::AnnotatedCharacter& character : line) {
    const std::vector<std::string_view> in_order = kit::in_order(character.readings);
    readings.emplace_back(Fields(in_order.begin(), in_order.end()), character.chosen);
  }
  return readings;
}

TEST(SourceLookup, APersonsOwnSourceLiesOverTheOthersAsOneDictionaryOverAnother) {
  // Placeholder syllables. Below: 甲 of two readings, whose second the word 丙甲丁 gives it before
  // 丁; the words 乙丙 and 乙丙丁.
  const std::string_view below = "甲: ka1 kb2\n乙: kc3\n丙甲丁: kd4 kb2 ke5\n"
                                 "乙丙: kf6 kg7\n乙丙丁: kf6 kh8 ki9\n";
  using kit::Chosen;
  struct Case {
    std::string_view own;
    std::string_view text;
    std::vector<std::pair<Fields, Chosen>> shown;
  };
  const Case cases[] = {
      // Outside words, her first reading stands over the statistic of the words below, even
      // where it is the first below too.
      {"", "甲丁", {{{"kb2", "ka1"}, Chosen::weighed}, {{}, Chosen::only}}},
      {"甲: ka1\n", "甲丁", {{{"ka1", "kb2"}, Chosen::own}, {{}, Chosen::only}}},
      {"", "甲", {{{"ka1", "kb2"}, Chosen::first}}},
      // Her word stands whole over the word below that it overlaps, though the split below has
      // fewer pieces (甲 乙丙丁); the word below that it leaves whole (乙丙) is not crossed.
      {"",
       "甲乙丙丁",
       {{{"ka1", "kb2"}, Chosen::first},
        {{"kf6"}, Chosen::word},
        {{"kh8"}, Chosen::word},
        {{"ki9"}, Chosen::word}}},
      {"甲乙: kx1 ky2\n",
       "甲乙丙丁",
       {{{"kx1"}, Chosen::own}, {{"ky2"}, Chosen::own}, {{}, Chosen::only}, {{}, Chosen::only}}},
      {"甲乙: kx1 ky2\n",
       "甲乙乙丙",
       {{{"kx1"}, Chosen::own},
        {{"ky2"}, Chosen::own},
        {{"kf6"}, Chosen::word},
        {{"kg7"}, Chosen::word}}},
      // Inside a word below, the word's reading stands over her single reading, unless she lists
      // the word: then hers, and only hers.
      {"乙: kz1\n", "乙丙", {{{"kf6"}, Chosen::word}, {{"kg7"}, Chosen::word}}},
      {"乙: kz1\n", "乙", {{{"kz1", "kc3"}, Chosen::own}}},
      {"乙丙: kx3 ky4\n", "乙丙", {{{"kx3"}, Chosen::own}, {{"ky4"}, Chosen::own}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown(below, c.own, c.text), c.shown) << c.own << " over, " << c.text;
}

TEST(SourceLookup, ALineLookedUpAfterOthersIsAsIfLookedUpAlone) {
  // The lookup writes each line into the room of the one before: longer and shorter lines,
  // words after single characters, marks and broken bytes after neither.
  const std::string_view source = "甲: xxx1 xxx2\n乙: xxx3\n甲乙: xxx4 xxx5\n";
  const std::string_view lines[] = {"甲乙甲", "乙", "甲\u0301\xff\u0301乙", "", "乙甲乙甲乙", "甲"};
  std::string messages;
  kit::Report report(messages);
  std::optional<kit::DictionarySource> parsed_source =
      kit::parse_source(source, "source.txt", false, kit::SourceLimits::none, report);
  ASSERT_TRUE(parsed_source) << messages;
  kit::SourceLookup in_turn(*parsed_source);
  kit::AnnotatedLine line;
  for (std::string_view text : lines) {
    in_turn.annotate(text, {"t", 1}, report, line);
    kit::AnnotatedLine alone;
    kit::SourceLookup alone_lookup(*parsed_source);
    alone_lookup.annotate(text, {"t", 1}, report, alone);
    ASSERT_EQ(line.size(), alone.size()) << text;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const kit::AnnotatedCharacter &a = line[i], &b = alone[i];
      EXPECT_EQ(std::tie(a.character, a.marks, a.named, a.readings, a.word_length, a.looked_up,
                         a.below, a.chosen, a.citation, a.below_citation),
                std::tie(b.character, b.marks, b.named, b.readings, b.word_length, b.looked_up,
                         b.below, b.chosen, b.citation, b.below_citation))
          << text << " at " << i;
    }
    // What the page adds to a line after the lookup (a second source's reading, the tones'
    // citations) is gone from the next.
    for (kit::AnnotatedCharacter& character : line) {
      character.below = "xxx9";
      character.citation = "xxx1-9";
      character.below_citation = "xxx9-1";
    }
  }
  // The mark stays with its character, and with the one that stands for broken bytes.
  EXPECT_EQ(line.size(), 1u);
  in_turn.annotate("甲\u0301\xff\u0301", {"t", 1}, report, line);
  ASSERT_EQ(line.size(), 2u);
  EXPECT_EQ(line[0].character, U'甲');
  EXPECT_EQ(line[0].marks, "\u0301");
  EXPECT_EQ(kit::listed_name(line[0]), "甲");
  EXPECT_EQ(line[1].character, kit::kUnknownCharacter);
  EXPECT_EQ(line[1].marks, "\u0301");
  EXPECT_EQ(kit::listed_name(line[1]), "\uFFFD");
}

// Lines of one character each, whose code is the line's number; bad_alloc is thrown for the line
// `throw_at`.
class NumberedLines final : public kit::AnnotatedLines {
public:
  NumberedLines(int count, int throw_at) : count_(count), throw_at_(throw_at) {}
  bool next(kit::AnnotatedLine& line) override {
    if (made_ == count_)
      return false;
    if (++made_ == throw_at_) {
      threw_ = true;
      throw std::bad_alloc();
    }
    line.assign(1, {static_cast<char32_t>(made_), "", "", {}});
    return true;
  }
  bool failed() const override { return threw_; }

private:
  int count_, throw_at_, made_ = 0;
  bool threw_ = false;
};

TEST(LinesAhead, GivesEveryLineInItsOrderThenWhatMakingThemThrew) {
  // Within a batch, a batch's size, past it, past the batches made ahead.
  for (int count : {0, 1, 63, 64, 65, 256, 257, 3000}) {
    std::unique_ptr<kit::AnnotatedLines> lines =
        kit::lines_ahead(std::make_unique<NumberedLines>(count, 0));
    kit::AnnotatedLine line;
    int taken = 0;
    while (lines->next(line)) {
      ++taken;
      ASSERT_EQ(line.size(), 1u);
      ASSERT_EQ(line[0].character, static_cast<char32_t>(taken));
    }
    EXPECT_EQ(taken, count);
    EXPECT_FALSE(lines->failed());
  }
  std::unique_ptr<kit::AnnotatedLines> throwing =
      kit::lines_ahead(std::make_unique<NumberedLines>(3000, 300));
  kit::AnnotatedLine line;
  int taken = 0;
  EXPECT_THROW(while (throwing->next(line))
                   ASSERT_EQ(line[0].character, static_cast<char32_t>(++taken)),
               std::bad_alloc);
  EXPECT_EQ(taken, 299);
  // Dropped after a line: the making stops.
  std::unique_ptr<kit::AnnotatedLines> dropped =
      kit::lines_ahead(std::make_unique<NumberedLines>(1 << 30, 0));
  EXPECT_TRUE(dropped->next(line));
  dropped.reset();
}

// The handler that removes the partial file runs on the thread that makes and renames it, which
// holds the signals back meanwhile; a thread of the kit's own must never take one instead.
TEST(KitThread, HoldsBackEverySignalThatWouldEndTheKit) {
  sigset_t held;
  sigemptyset(&held);
  std::thread thread = kit::start_thread([&held] { pthread_sigmask(SIG_BLOCK, nullptr, &held); });
  thread.join();
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                     SIGPROF, SIGXCPU, SIGPIPE, SIGABRT})
    EXPECT_TRUE(sigismember(&held, number)) << strsignal(number);
  sigset_t own;
  pthread_sigmask(SIG_BLOCK, nullptr, &own);
  EXPECT_FALSE(sigismember(&own, SIGINT)) << "the maker's own mask is as it was";
}

} // namespace

namespace {

// The examples of the Ministry of Education's romanisation (客家語拼音方案, 2012) and of its
// Hakka dictionary's transcription notes (標音原則).
TEST(Tones, MarksAndSandhiAsTheMinistryWritesThem) {
  using kit::Accent;
  struct Case {
    Accent accent;
    std::u32string characters;
    std::vector<std::string> syllables;
    std::string digits; // with the sandhi
    std::string marks;  // with the sandhi, in marks
  };
  const Case cases[] = {
      {Accent::sixian,
       U"客家人",
       {"hag2", "ga24", "ngin11"},
       "hag2 ga24 ngin11",
       "hag\u02CB ga\u02CA ngin\u02C7"},
      {Accent::hailu,
       U"開嘴大獅",
       {"koi53", "zhoi11", "tai33", "sii53"},
       "koi53 zhoi11 tai33 sii53",
       "koi\u02CB zhoi\u02C7 tai\u207A sii\u02CB"},
      {Accent::sixian, U"天光", {"tien24", "gong24"}, "tien24-11 gong24", "tien\u02C7 gong\u02CA"},
      {Accent::sixian, U"添飯", {"tiam24", "fan55"}, "tiam24-11 fan55", "tiam\u02C7 fan"},
      {Accent::sixian, U"遷入", {"qien24", "ngib5"}, "qien24-11 ngib5", "qien\u02C7 ngib"},
      {Accent::sixian, U"棗仔", {"zo31", "e31"}, "zo31 e31-11", "zo\u02CB e\u02C7"},
      {Accent::sixian, U"桌仔", {"zog2", "e31"}, "zog2 e31-11", "zog\u02CB e\u02C7"},
      {Accent::hailu, U"打單", {"da24", "dan53"}, "da24-33 dan53", "da\u207A dan\u02CB"},
      {Accent::hailu, U"目珠", {"mug5", "zhu53"}, "mug5-2 zhu53", "mug\u02CB zhu\u02CB"},
      {Accent::dapu, U"上粉", {"shong33", "fun31"}, "shong33-35 fun31", "shong\u02CA fun\u02C6"},
      // The tones of the other two accents, their syllables placeholders.
      {Accent::raoping,
       U"一二三四五六",
       {"ka11", "ka55", "ka53", "ka24", "kap2", "kap5"},
       "ka11 ka55 ka53 ka24 kap2 kap5",
       "ka\u02C7 ka ka\u02CB ka\u02CA kap\u02CB kap"},
      {Accent::zhaoan,
       U"一二三四五六",
       {"ka11", "ka53", "ka31", "ka55", "kap24", "kap43"},
       "ka11 ka53 ka31 ka55 kap24 kap43",
       "ka\u02C7 ka\u02CB ka\u02C6 ka kap\u02CA kap\u02CB"},
      {Accent::south_sixian,
       U"天光",
       {"tien24", "gong24"},
       "tien24 gong24",
       "tien\u02CA gong\u02CA"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> spoken = kit::spoken_tones(c.accent, c.characters, c.syllables);
    std::vector<kit::ToneMark> marks = kit::marks_of(c.accent);
    std::string digits, marked;
    for (std::size_t i = 0; i < c.syllables.size(); ++i) {
      digits += (i ? " " : "") + kit::shown_syllable(c.syllables[i], spoken[i], nullptr);
      marked += (i ? " " : "") + kit::shown_syllable(c.syllables[i], spoken[i], &marks);
    }
    EXPECT_EQ(digits, c.digits);
    EXPECT_EQ(marked, c.marks);
  }
  EXPECT_EQ(kit::accent_named("海陸"), Accent::hailu);
  EXPECT_EQ(kit::accent_of_column("南四縣腔音讀"), Accent::south_sixian);
  EXPECT_EQ(kit::accent_of_column("四縣腔音讀"), Accent::sixian);
}

// The legend under a page: which accent stands where, each accent's marks in the order of its
// tones (Dapu's, whose sources name no accent below, by a source's name), and how a changed tone
// is written in digits and in marks; nothing it need not say.
TEST(Legend, SaysWhereEachAccentStandsItsMarksAndHowAChangedToneIsWritten) {
  using kit::Accent;
  using kit::PageLanguage;
  const kit::LegendSide sixian{Accent::sixian, "s.txt", kit::marks_of(Accent::sixian)};
  const kit::LegendSide dapu{Accent::dapu, "d.txt", kit::marks_of(Accent::dapu)};
  const kit::LegendSide unnamed{std::nullopt, "mine.txt"};
  struct Case {
    kit::LegendOf legend;
    PageLanguage language;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{sixian, std::nullopt, false, false}, PageLanguage::chinese, {}},
      {{sixian, std::nullopt, false, true},
       PageLanguage::chinese,
       {"四縣腔聲調：ˊ 24、ˇ 11、ˋ 31、55 不標、ˋ 2、5 不標、ˆ 53"}},
      {{dapu, unnamed, true, true},
       PageLanguage::chinese,
       {"字上方是大埔腔讀音，下方是mine.txt讀音。",
        "大埔腔聲調：⁺ 33、ˊ 35、ˇ 113、ˆ 31、ˋ 53、ˆ 21、ˋ 54",
        "變調：詞裡聲調會變的字只標照讀的聲調；本調用數字寫成「本調-"
        "變調」，在字的提示和段落下的小字裡。"}},
      {{sixian, dapu, true, false},
       PageLanguage::english,
       {"Above the characters, the readings of Sixian (四縣); below them, of Dapu (大埔).",
        "Tone sandhi: in a word, a syllable whose tone changes is written citation tone-spoken "
        "tone; read the spoken one."}},
      {{unnamed, sixian, false, true},
       PageLanguage::english,
       {"Above the characters, the readings of mine.txt; below them, of Sixian (四縣).",
        "Sixian (四縣) tones: ˊ 24, ˇ 11, ˋ 31, 55 no mark, ˋ 2, 5 no mark, ˆ 53"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kit::legend_lines(c.legend, c.language), c.lines);
}

// A table of one's own: its tones Sixian's, or of at most 3 digits where the accent lists none;
// its marks placeholders.
TEST(ToneMarkFile, TakesATonesMarkALineAndNamesEveryMistakeWhereItStands) {
  using kit::Accent;
  std::string said;
  kit::Report quiet(said);
  std::optional<std::vector<kit::ToneMark>> marks = kit::parse_tone_mark_file(
      "\xEF\xBB\xBF# tone mark\r\n24 ^\n\n11\t+ # what a keyboard types\r55\n2 xyzw\n"
      "31 \u2019\n53 \u2018\n5 \uFF0B\n",
      "m.txt", Accent::sixian, quiet);
  ASSERT_TRUE(marks.has_value()) << said;
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"24", "\u02C6"}, {"11", "\u207A"}, {"55", ""},     {"2", "xyzw"},
      {"31", "\u02CA"}, {"53", "\u02CB"}, {"5", "\u207A"}};
  ASSERT_EQ(marks->size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(std::tie((*marks)[i].tone, (*marks)[i].mark),
              std::tie(expected[i].first, expected[i].second));
  struct Case {
    std::string_view table;
    Accent accent;
    std::string said;
  };
  const Case cases[] = {
      {"24 \xFF\n", Accent::sixian,
       "m.txt:1:4: byte FF is not UTF-8; save the mark table as UTF-8\n"},
      {"# \xE2\x98\n24 x\n", Accent::sixian,
       "m.txt:1:3: bytes E2 98 are not UTF-8; save the mark table as UTF-8\n"},
      {"24 x\x1B[0m\n", Accent::sixian,
       "m.txt:1:5: the control character U+001B cannot stand in a mark table: a mark is text that "
       "the page shows\n"},
      {"24 \xC2\x85\n", Accent::sixian,
       "m.txt:1:4: the control character U+0085 cannot stand in a mark table: a mark is text that "
       "the page shows\n"},
      {"24 \xE2\x80\xAEx # \xE2\x81\xA6\n", Accent::sixian,
       "m.txt:1:4: the reordering control U+202E cannot stand in a mark table: a mark is text that "
       "the page shows\n"
       "m.txt:1:9: the reordering control U+2066 cannot stand in a mark table: a mark is text that "
       "the page shows\n"},
      {"24 x y\n", Accent::sixian,
       "m.txt:1:6: a line of the mark table is a tone's digits, then its mark (or nothing): "
       "'33 \u207A'\n"},
      {"x24 x\n", Accent::sixian,
       "m.txt:1:1: a line of the mark table is a tone's digits, then its mark (or nothing): "
       "'33 \u207A'\n"},
      {"24 x\n11 y\n 24 z\n", Accent::sixian,
       "m.txt:3:2: the tone 24 is given twice (also on line 1)\n"},
      {"99999999999999999999 x\n", Accent::sixian,
       "m.txt:1:1: 99999999999999999999 is not a tone of sixian, whose tones are 24 11 31 55 2 5 "
       "53\n"},
      {"33 x\n", Accent::hailu, ""},
      {"33 x\n", Accent::sixian,
       "m.txt:1:1: 33 is not a tone of sixian, whose tones are 24 11 31 55 2 5 53\n"},
      {"113 x\n24 y\n", Accent::dapu,
       "m.txt:2:1: 24 is not a tone of dapu, whose tones are 33 35 113 31 53 21 54\n"},
      {"24 xxxxx\n11 \xE2\x81\xBA\xE2\x81\xBA\xE2\x81\xBA\xE2\x81\xBA\n", Accent::sixian,
       "m.txt:1:4: the mark 'xxxxx' is longer than 4 characters\n"},
      {"\xFF\xFE"
       "2\x004\x00",
       Accent::sixian, "m.txt:1:1: the mark table is saved as UTF-16; save it as UTF-8\n"},
  };
  for (const Case& c : cases) {
    std::string messages;
    kit::Report report(messages);
    std::optional<std::vector<kit::ToneMark>> table =
        kit::parse_tone_mark_file(c.table, "m.txt", c.accent, report);
    EXPECT_EQ(messages, c.said) << c.table;
    EXPECT_EQ(table.has_value(), c.said.empty()) << c.table;
  }
}

} // namespace
