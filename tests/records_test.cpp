/*
 * Checks the record layer by what it leaves in files and in memory: tests open a unit on a file,
 * write list or fixed records or read fixed ones, close the unit, and compare the bytes or the
 * cells. LineCells and Integers give the reads marked memory, so that a field left alone shows.
 * Where a run must end, the call goes through expect_end or run_catching_end, which hand back its
 * status, failure and diagnostic. The layer keeps its state between calls, so a test that goes on
 * after such an end calls reset_layer before it uses the layer again.
 */
#include "layer_test.h"
#include "records.h"
#include "tarnavelo_layouts.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#endif

using records::AtEnd;
using records::Item;
namespace layouts = tarnavelo::layouts;

namespace {

constexpr int kUnit = 3;

std::string zeros(std::size_t n) { return std::string(n, '\0'); }

// Cells of the text line layout, filled with a mark that shows which cells a read left alone.
struct LineCells {
  std::array<char, 100> bytes;
  // The items point into this object's own bytes, so a copy would still fill the cells of the
  // original; use it where it was made.
  std::array<Item, 50> items;

  LineCells() {
    bytes.fill('~');
    for (std::size_t i = 0; i < items.size(); ++i)
      items[i] = Item::characters(&bytes[2 * i], 2);
  }
  std::string text() const { return {bytes.data(), bytes.size()}; }
};

struct Integers {
  std::array<std::int32_t, 20> values;
  std::array<Item, 20> items;

  Integers() {
    // The mark -7 differs from the 0 that an empty field gives, so a field never read can be told
    // from one read as empty.
    values.fill(-7);
    for (std::size_t i = 0; i < items.size(); ++i)
      items[i] = Item::number(values[i]);
  }
};

// size must be at least the length of start: the subtraction is unsigned, and a longer start would
// ask for a huge string and throw.
std::string padded(const std::string& start, std::size_t size, char fill) {
  return start + std::string(size - start.size(), fill);
}

class RecordOutput : public LayerTest {
protected:
  std::string written(const std::function<void()>& write) {
    records::open_unit(kUnit, "page");
    write();
    // The unit is closed before the file is read, as records may still wait in the layer's buffer.
    records::close_unit(kUnit);
    return read_file("page");
  }
};

TEST_F(RecordOutput, ListRecordsLeadWithOneBlankAndKeepToTheColumnLimit) {
  // The lengths sit about the limit. After the leading blank, 76 bytes and " 1" make 79 columns
  // and stay in one record; 77 bytes and " 12" would make 81, so the integer starts a new one, as
  // the second text of 40 does at 81. An item that starts a record is written whole even when it
  // is longer than the limit, as those of 100 and 100000 bytes are.
  const std::string a40(40, 'a'), b76(76, 'b'), c77(77, 'c'), d100(100, 'd'), huge(100000, 'e');
  const std::string_view s40 = a40, s76 = b76, s77 = c77, s100 = d100, s_huge = huge;
  struct Case {
    const char* name;
    std::function<void()> write;
    std::string expected;
  };
  // After the first item, an integer brings a blank of its own in front and a text does not: the
  // one blank between 37 and " lines" comes from the text. An empty list still ends a record, but
  // without the leading blank that an empty text gets.
  std::vector<Case> cases = {
      {"text", [] { records::write_list(kUnit, {"<br>"}); }, " <br>\n"},
      {"no items", [] { records::write_list(kUnit, {}); }, "\n"},
      {"an empty text", [] { records::write_list(kUnit, {""}); }, " \n"},
      {"a text with blanks of its own", [] { records::write_list(kUnit, {" ( "}); }, "  ( \n"},
      {"zero", [] { records::write_list(kUnit, {0}); }, " 0\n"},
      {"a negative integer", [] { records::write_list(kUnit, {-37}); }, " -37\n"},
      {"the smallest integer", [] { records::write_list(kUnit, {INT32_MIN}); }, " -2147483648\n"},
      {"an integer, then a text",
       [] {
         records::write_list(kUnit, {37, " lines"});
       },
       " 37 lines\n"},
      {"two integers",
       [] {
         records::write_list(kUnit, {1, 2});
       },
       " 1 2\n"},
      {"two texts of 40 bytes",
       [&] {
         records::write_list(kUnit, {s40, s40});
       },
       " " + a40 + "\n " + a40 + "\n"},
      {"a text of 100 bytes", [&] { records::write_list(kUnit, {s100}); }, " " + d100 + "\n"},
      {"a text longer than a stream's buffer", [&] { records::write_list(kUnit, {s_huge}); },
       " " + huge + "\n"},
      {"a text with line feeds of its own", [] { records::write_list(kUnit, {"a\nb\n"}); },
       " a\nb\n\n"},
      {"an integer that fits",
       [&] {
         records::write_list(kUnit, {s76, 1});
       },
       " " + b76 + " 1\n"},
      {"an integer that does not",
       [&] {
         records::write_list(kUnit, {s77, 12});
       },
       " " + c77 + "\n 12\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(written(test.write), crlf(test.expected));
  }
}

TEST_F(RecordOutput, FixedRecordsAreTheirFieldsBackToBackZeroBytesIncluded) {
  std::string page = written([] {
    records::write_fixed(kUnit, layouts::single_character, {"AB"});
    records::write_fixed(kUnit, layouts::blank_then_character, {"ngai    "});
    // The length is given because a view made from the literal alone would stop at its first zero
    // byte.
    records::write_fixed(kUnit, layouts::blank_then_character,
                         {std::string_view("\0\0\0\0\0\0\0\0", 8)});
    records::write_fixed(kUnit, layouts::single_character, {"\n\n"});
    records::write_fixed(kUnit, layouts::blank_then_character, {"ng\nai   "});
  });
  // Line feeds inside a field come out as CR LF, like the record's own end. Of the four pairs in a
  // row, the first closes the record of zero bytes, two are the field's, and the last closes its
  // record.
  EXPECT_EQ(page, "AB\r\n ngai    \r\n " + zeros(8) + "\r\n\r\n\r\n\r\n ng\r\nai   \r\n");
}

TEST_F(RecordOutput, TextKnownFreeOfLineFeedsIsWrittenAsAnyOther) {
  auto write_each = [this](auto item_of) {
    return written([&] {
      records::write_fixed(kUnit, layouts::single_character, item_of("AB"));
      records::write_fixed(kUnit, layouts::blank_then_character, item_of("ngai    "));
      records::write_fixed(kUnit, layouts::blank_then_character,
                           item_of(std::string_view("\0\0\0\0\0\0\0\0", 8)));
    });
  };
  EXPECT_EQ(write_each([](std::string_view text) { return records::LineFreeText(text); }),
            write_each([](std::string_view text) { return text; }));
}

TEST_F(RecordOutput, AnOlderLongerFileIsCutBackToThisRunsBytes) {
  write_file("page", std::string(1000, 'x'));
  // Without the cut, the 6 bytes of the new record would be followed by 994 old ones.
  EXPECT_EQ(written([] { records::write_list(kUnit, {"new"}); }), " new\r\n");
}

TEST_F(RecordOutput, AFailedWriteEndsTheRunWhenTheFileIsClosed) {
  // The diagnostic names the last record, whichever road it took into the buffer.
  struct Case {
    const char* name;
    std::function<void()> write;
    // Empty where the last record is a fixed one, whose diagnostic has no such line, even though a
    // list record came before it.
    std::string format_line;
  };
  const Case cases[] = {
      {"a list record", [] { records::write_list(kUnit, {"lost"}); }, "last format: list io\n"},
      {"list records",
       [] {
         records::write_list(kUnit, {"lost"});
         records::write_list(kUnit, {"also lost"});
       },
       "last format: list io\n"},
      {"a fixed record after a list record",
       [] {
         records::write_list(kUnit, {"lost"});
         records::write_fixed(kUnit, layouts::single_character, {"AB"});
       },
       ""},
      {"a fixed record of text known free of line feeds",
       [] {
         records::write_list(kUnit, {"lost"});
         records::write_fixed(kUnit, layouts::single_character, records::LineFreeText("AB"));
       },
       ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Ended ended = expect_end([&] {
      // /dev/full can be opened, but a write to it fails for want of space. The records wait in
      // the buffer, so the failure comes at the close.
      records::open_unit(kUnit, "/dev/full");
      test.write();
      records::close_unit(kUnit);
    });
    EXPECT_EQ(ended.status, 134);
    EXPECT_EQ(ended.diagnostic, "write: No space left on device\n"
                                "apparent state: unit 3 named /dev/full\n" +
                                    test.format_line +
                                    "lately writing sequential formatted external IO\n");
    // The run ended inside close_unit, so the layer is reset before the next case opens the unit
    // again.
    records::reset_layer();
  }
}

#ifndef _WIN32
// A write that fails part of the way through the buffer (here at a file-size limit, as on a full
// disk) leaves only the whole records before it: none cut, no byte of the older, longer file.
TEST_F(RecordOutput, AFailedWriteLeavesWholeRecordsAndNoOlderBytes) {
  constexpr rlim_t kLimit = 100000;
  // The older file of 300000 bytes is longer than all 20000 records, which make 288890, and full
  // of x, so an old byte left behind would show.
  write_file("page", std::string(3 * kLimit, 'x'));
  rlimit before;
  getrlimit(RLIMIT_FSIZE, &before);
  // Just the soft limit is lowered; with the hard limit left as it was, the old value can be set
  // again below without privileges.
  rlimit limited = {kLimit, before.rlim_max};
  // The signal's default action would kill the test process; ignored, it lets the write fail with
  // an error.
  void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &limited);
  // Numbered, so that a record out of its place shows; of one item and of two, which take the
  // fast road and the slow one.
  std::string records;
  Ended ended = expect_end([&] {
    records::open_unit(kUnit, "page");
    for (int i = 0; i < 20000; ++i) {
      std::string number = std::to_string(i);
      // The record is noted before it is written, so when a write ends the run this string holds
      // at least all that can have reached the file, and the file must be a prefix of it.
      records += " record " + number + "\r\n";
      if (i % 2 == 0)
        records::write_list(kUnit, {"record", i});
      else
        records::write_list(kUnit, "record " + number);
    }
    records::close_unit(kUnit);
  });
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, handler);
  EXPECT_EQ(ended.status, 134);
  EXPECT_TRUE(ended.diagnostic.starts_with("write: File too large\n")) << ended.diagnostic;
  std::string page = read_file("page");
  EXPECT_GT(page.size(), 0u);
  EXPECT_LE(page.size(), kLimit);
  EXPECT_TRUE(records.starts_with(page) && page.ends_with("\r\n"))
      << page.size() << " bytes that are not the first records, whole: ..."
      << page.substr(page.size() < 40 ? 0 : page.size() - 40);
}
#endif

class RecordInput : public LayerTest {
protected:
  // What a read of a line of counts gives, after a first line: its integers, or the diagnostic
  // of the end it came to. The first line fills the buffer, so that a second line that ends
  // there is taken whole.
  static std::string counts_read(const std::string& line, AtEnd at_end) {
    write_file("counts", "first\n" + line);
    Integers row;
    std::optional<Ended> ended = records::run_catching_end([&] {
      records::open_unit(kUnit, "counts");
      LineCells first;
      records::read_fixed(kUnit, layouts::text_line, first.items, AtEnd::fatal);
      records::read_fixed(kUnit, layouts::count_row, row.items, at_end);
      records::close_unit(kUnit);
    });
    if (ended) {
      records::reset_layer();
      return ended->diagnostic;
    }
    // Values and diagnostic both come back as one string, so a caller compares two reads without
    // asking which kind of result each had: a line "12" gives "12 0 0 " and so on.
    std::string values;
    for (std::int32_t value : row.values)
      values += std::to_string(value) + " ";
    return values;
  }
};

TEST_F(RecordInput, IntegerFieldsSkipBlanksAndStopAtACommaOrTheLineEnd) {
  struct Case {
    std::string line;
    std::int32_t first;
  };
  // A field is three columns wide. Blanks inside it are dropped, so "1 2" is 12 and "- 5" is -5; a
  // sign with no digit is 0. A comma ends the field early, as in " ,5", and the fourth digit of
  // "1234" belongs to the next field.
  const Case cases[] = {{"   ", 0},  {"  7", 7}, {"7  ", 7},  {"1 2", 12},  {"-5 ", -5},
                        {"- 5", -5}, {"-  ", 0}, {"+12", 12}, {"-99", -99}, {"999", 999},
                        {",", 0},    {"", 0},    {" ,5", 0},  {"12,", 12},  {"1234", 123}};
  for (const Case& test : cases) {
    SCOPED_TRACE("line '" + test.line + "'");
    write_file("counts", test.line + "\n");
    records::open_unit(kUnit, "counts");
    Integers row;
    EXPECT_EQ(records::read_fixed(kUnit, layouts::count_row, row.items, AtEnd::fatal), 0);
    EXPECT_EQ(row.values[0], test.first);
    records::close_unit(kUnit);
  }
}

TEST_F(RecordInput, ACommaIsUsedUpAndTheLineEndEmptiesTheFieldsAfterIt) {
  write_file("counts", "1,2,3\n" + std::string(9, ' ') + "  1  2  3  4  5  6  7  8  9 10\n");
  records::open_unit(kUnit, "counts");
  Integers first, second;
  records::read_fixed(kUnit, layouts::count_row, first.items, AtEnd::fatal);
  records::read_fixed(kUnit, layouts::count_row, second.items, AtEnd::fatal);
  // The values not listed are 0, which is also what the fields past the line end must give in
  // place of the mark -7.
  std::array<std::int32_t, 20> expected_first{1, 2, 3};
  std::array<std::int32_t, 20> expected_second{0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(first.values, expected_first);
  EXPECT_EQ(second.values, expected_second);
}

TEST_F(RecordInput, ABadIntegerFieldEndsTheRun) {
  // A sign after a digit, a second sign, a letter, a tab and a byte outside ASCII are refused; the
  // tab does not count as a blank. AtEnd::report does not soften this, as it concerns the end of
  // the file.
  for (const char* line : {"5-1", "1x2", "\t12", "x", "+-1", "\xa4\x40"}) {
    SCOPED_TRACE(line);
    write_file("counts", std::string(line) + "\n");
    Ended ended = expect_end([] {
      records::open_unit(kUnit, "counts");
      Integers row;
      records::read_fixed(kUnit, layouts::count_row, row.items, AtEnd::report);
    });
    EXPECT_EQ(ended.failure, (records::Failure{records::ErrorCode::read_unexpected_character,
                                               records::Context::fmt}));
    EXPECT_EQ(ended.diagnostic, "fmt: read unexpected character\n"
                                "apparent state: unit 3 named counts\n"
                                "last format: 20 integer fields of 3 columns\n"
                                "lately reading sequential formatted external IO\n");
    records::reset_layer();
  }
}

// A line taken whole from the buffer has its integer fields read straight from its bytes; a last
// line without its line feed is fetched byte by byte. Both read every field alike.
TEST_F(RecordInput, IntegerFieldsReadAlikeFromAWholeLineAndByteByByte) {
  const std::string alphabet = " -+,19x";
  std::vector<std::string> lines = {""};
  for (std::size_t length = 1; length <= 4; ++length) {
    for (std::size_t i = lines.size() - 1; i < lines.size() && lines[i].size() == length - 1; ++i)
      for (char byte : alphabet)
        lines.push_back(lines[i] + byte);
  }
  std::mt19937 random(8);
  for (int n = 0; n < 300; ++n) {
    std::string line;
    // Lengths run from 0 to 69, past the 60 columns of twenty fields, and x, the last of the
    // alphabet, is left out, so that no letter ends the read early.
    for (int length = static_cast<int>(random() % 70); length > 0; --length)
      line += alphabet[random() % (alphabet.size() - 1)];
    lines.push_back(line);
  }
  // An empty file has no last line to keep.
  std::erase(lines, "");
  for (const std::string& line : lines) {
    SCOPED_TRACE("line '" + line + "'");
    ASSERT_EQ(counts_read(line + "\n", AtEnd::report), counts_read(line, AtEnd::keep_last_line));
  }
}

TEST_F(RecordInput, TheTrailerNeedsItsSixColumnsOrItsLineEnd) {
  struct Case {
    std::string file;
    int result;
    std::int32_t value;
  };
  // Six bytes fill the field, so in the first file 12 is stored and the end of the file is
  // returned, although the read was asked for with AtEnd::fatal. In the second the line end closes
  // the field after two columns; in the third the sign and five digits fill it.
  for (const Case& test : {Case{"    12", records::kEndOfFile, 12}, Case{"12\n", 0, 12},
                           Case{"-12345\n", 0, -12345}}) {
    write_file("trailer", test.file);
    records::open_unit(kUnit, "trailer");
    std::int32_t value = -7;
    Item item[] = {Item::number(value)};
    EXPECT_EQ(records::read_fixed(kUnit, layouts::trailer, item, AtEnd::fatal), test.result);
    EXPECT_EQ(value, test.value);
    records::close_unit(kUnit);
  }
  // Here the file ends inside the six columns with no line end. For "1x" too the failure is the
  // end of the file, not the unexpected character.
  for (const char* file : {"12", "1x"}) {
    SCOPED_TRACE(file);
    write_file("trailer", file);
    Ended ended = expect_end([] {
      records::open_unit(kUnit, "trailer");
      std::int32_t value;
      Item item[] = {Item::number(value)};
      records::read_fixed(kUnit, layouts::trailer, item, AtEnd::fatal);
    });
    EXPECT_EQ(ended.failure,
              (records::Failure{records::ErrorCode::end_of_file, records::Context::fmt}));
    records::reset_layer();
  }
}

TEST_F(RecordInput, CharacterFieldsTakeTheBytesOfTheLineAndBlanksPastItsEnd) {
  const std::string blanks(100, ' ');
  const std::string hundred = padded("", 100, 'h');
  struct Case {
    const char* name;
    std::string file;
    AtEnd at_end;
    int result;
    std::string cells;
  };
  // A line end fills the rest with blanks and gives 0. An end of file under AtEnd::report leaves
  // the rest marked and gives kEndOfFile; under keep_last_line it counts as a line end if there
  // was a byte to keep. The byte 0x1A ends the file like its true end, and a CR is dropped just
  // before a line feed, not elsewhere. The literals around 0x1A are split because C and D would be
  // read as more hexadecimal digits.
  const Case cases[] = {
      {"a short line", "AB\nnext\n", AtEnd::report, 0, padded("AB", 100, ' ')},
      {"an odd line", "PQR\n", AtEnd::report, 0, padded("PQR", 100, ' ')},
      {"an empty line", "\n", AtEnd::report, 0, blanks},
      {"a long line", hundred + "dropped\n", AtEnd::report, 0, hundred},
      {"CR LF", "AB\r\n", AtEnd::report, 0, padded("AB", 100, ' ')},
      {"a lone CR", "A\rB\n", AtEnd::report, 0, padded("A\rB", 100, ' ')},
      {"NUL and TAB", std::string("A\0\tB\n", 5), AtEnd::report, 0,
       padded(std::string("A\0\tB", 4), 100, ' ')},
      {"an empty file", "", AtEnd::report, records::kEndOfFile, padded("", 100, '~')},
      {"no line end", "AB", AtEnd::report, records::kEndOfFile, padded("AB", 100, '~')},
      {"no line end, an odd line", "ABC", AtEnd::report, records::kEndOfFile,
       padded("ABC", 100, '~')},
      {"no line end, a full line", hundred, AtEnd::report, records::kEndOfFile, hundred},
      {"0x1A",
       "AB\x1a"
       "CD\n",
       AtEnd::report, records::kEndOfFile, padded("AB", 100, '~')},
      {"a CR before 0x1A", "A\r\x1a", AtEnd::report, records::kEndOfFile, padded("A\r", 100, '~')},
      {"the last line kept", "AB", AtEnd::keep_last_line, 0, padded("AB", 100, ' ')},
      {"the odd last line kept", "ABC", AtEnd::keep_last_line, 0, padded("ABC", 100, ' ')},
      {"the full last line kept", hundred + "x", AtEnd::keep_last_line, 0, hundred},
      {"the line before 0x1A kept",
       "AB\x1a"
       "CD\n",
       AtEnd::keep_last_line, 0, padded("AB", 100, ' ')},
      {"nothing to keep", "", AtEnd::keep_last_line, records::kEndOfFile, padded("", 100, '~')},
  };
  // Each case read into 50 items, and into one array item of 50 cells, which stands for them.
  for (const Case& test : cases) {
    for (bool as_array : {false, true}) {
      SCOPED_TRACE(std::string(test.name) + (as_array ? ", into an array" : ""));
      write_file("text", test.file);
      records::open_unit(kUnit, "text");
      LineCells line;
      Item array[] = {Item::characters(line.bytes.data(), 2, 50)};
      std::span<const Item> items = as_array ? std::span<const Item>(array) : line.items;
      EXPECT_EQ(records::read_fixed(kUnit, layouts::text_line, items, test.at_end), test.result);
      EXPECT_EQ(line.text(), test.cells);
      records::close_unit(kUnit);
    }
  }
}

TEST_F(RecordInput, ReadsGoOnAtTheNextLineAndStayAtTheEndOfTheFile) {
  write_file("text", "first line that is long enough\r\nAB\r\n");
  records::open_unit(kUnit, "text");
  LineCells first, second, third, fourth;
  EXPECT_EQ(records::read_fixed(kUnit, layouts::text_line, first.items, AtEnd::report), 0);
  EXPECT_EQ(records::read_fixed(kUnit, layouts::text_line, second.items, AtEnd::report), 0);
  EXPECT_EQ(second.text(), padded("AB", 100, ' '));
  EXPECT_EQ(records::read_fixed(kUnit, layouts::text_line, third.items, AtEnd::report),
            records::kEndOfFile);
  // The end stays put: a further read finds no line to keep, so keep_last_line gives the end too.
  EXPECT_EQ(records::read_fixed(kUnit, layouts::text_line, fourth.items, AtEnd::keep_last_line),
            records::kEndOfFile);
  EXPECT_EQ(third.text(), padded("", 100, '~'));
  // At the start of a record the fatal end is reported as "read start"; inside a field, as in the
  // next test, it is "fmt".
  Ended ended = expect_end(
      [&] { records::read_fixed(kUnit, layouts::text_line, fourth.items, AtEnd::fatal); });
  EXPECT_EQ(ended.diagnostic, "read start: end of file\n"
                              "apparent state: unit 3 named text\n"
                              "last format: 50 character fields\n"
                              "lately reading sequential formatted external IO\n");
}

TEST_F(RecordInput, TheEndOfTheFileInsideAFieldEndsTheRunWhenNotReported) {
  write_file("text", "AB");
  Ended ended = expect_end([] {
    records::open_unit(kUnit, "text");
    LineCells line;
    records::read_fixed(kUnit, layouts::text_line, line.items, AtEnd::fatal);
  });
  EXPECT_EQ(ended.status, 134);
  EXPECT_EQ(ended.failure,
            (records::Failure{records::ErrorCode::end_of_file, records::Context::fmt}));
  EXPECT_EQ(ended.diagnostic, "fmt: end of file\n"
                              "apparent state: unit 3 named text\n"
                              "last format: 50 character fields\n"
                              "lately reading sequential formatted external IO\n");
}

TEST_F(RecordInput, AReadAfterAWriteSwitchesTheUnitToReading) {
  records::open_unit(kUnit, "created");
  LineCells line;
  EXPECT_EQ(records::read_fixed(kUnit, layouts::text_line, line.items, AtEnd::report),
            records::kEndOfFile);
  records::close_unit(kUnit);

  write_file("both", "");
  records::open_unit(kUnit, "both");
  records::write_list(kUnit, {"written"});
  // The read starts after the record just written, not at the top of the file, so it finds the
  // end; the record must still be in the file after the close.
  EXPECT_EQ(records::read_fixed(kUnit, layouts::text_line, line.items, AtEnd::report),
            records::kEndOfFile);
  records::close_unit(kUnit);
  EXPECT_EQ(read_file("both"), " written\r\n");
}

class Units : public LayerTest {};

TEST_F(Units, AMissingFileIsCreatedEmptyAndTrailingBlanksAreDropped) {
  records::open_unit(kUnit, " a name  ");
  records::close_unit(kUnit);
  EXPECT_EQ(read_file(" a name"), "");
  EXPECT_TRUE(std::filesystem::exists(" a name"));

  records::open_unit_for_reading(kUnit, "read  ");
  LineCells line;
  EXPECT_EQ(records::read_fixed(kUnit, layouts::text_line, line.items, AtEnd::report),
            records::kEndOfFile);
  records::close_unit(kUnit);
  EXPECT_TRUE(std::filesystem::exists("read"));
  EXPECT_EQ(read_file("read"), "");
}

#ifndef _WIN32
// Whether another process could take the whole file's lock now. The layer's lock belongs to
// this process, which never waits for itself, and would be dropped by closing any of its
// descriptors of the file: only another process can look.
bool another_process_could_lock(const char* name) {
  pid_t child = fork();
  // The child leaves through _exit, so it runs none of the test process's exit handlers and
  // flushes none of its copied streams. A file it cannot open counts as one it could not lock.
  if (child == 0) {
    int descriptor = open(name, O_RDWR);
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    // F_SETLK gives up at once rather than wait, and a lock it did take goes with the child.
    _exit(descriptor >= 0 && fcntl(descriptor, F_SETLK, &whole) == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(Units, AFileIsLockedWhileAUnitHasItOpenToWrite) {
  write_file("page", "an older page\n");
  records::open_unit(kUnit, "page");
  EXPECT_FALSE(another_process_could_lock("page"));
  records::close_unit(kUnit);
  EXPECT_TRUE(another_process_could_lock("page"));

  // A file opened for reading is locked from the write that opens it again for update.
  write_file("read", "line\n");
  records::open_unit_for_reading(kUnit, "read");
  EXPECT_TRUE(another_process_could_lock("read"));
  records::write_list(kUnit, {"written"});
  EXPECT_FALSE(another_process_could_lock("read"));
  records::close_unit(kUnit);
  EXPECT_TRUE(another_process_could_lock("read"));
  EXPECT_EQ(read_file("read"), " written\r\n");
}

TEST_F(Units, AFifoOpenedForReadingEndsOnceItsWriterHasClosedIt) {
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  // Its opening waits for the unit's.
  std::thread writer([] { std::ofstream("fifo", std::ios::binary) << "AB\nCD"; });
  // Either end of a fifo blocks in its opening until the other is opened, which is why the writer
  // has a thread of its own.
  records::open_unit_for_reading(kUnit, "fifo");
  LineCells line;
  EXPECT_EQ(records::read_fixed(kUnit, layouts::text_line, line.items, AtEnd::report), 0);
  EXPECT_EQ(line.text().substr(0, 4), "AB  ");
  EXPECT_EQ(records::read_fixed(kUnit, layouts::text_line, line.items, AtEnd::report),
            records::kEndOfFile);
  // The two blanks after CD are left from the first read: this one met the end inside the line and
  // filled no further.
  EXPECT_EQ(line.text().substr(0, 4), "CD  ");
  records::close_unit(kUnit);
  writer.join();
}
#endif

TEST_F(Units, OpeningTheSameNameAgainChangesNothing) {
  records::open_unit(kUnit, "page");
  records::write_list(kUnit, {"one"});
  // The second open neither cuts the file nor goes back to its start, so "two" follows "one".
  records::open_unit(kUnit, "page");
  records::write_list(kUnit, {"two"});
  // Opening another name on the unit finishes the first file, so its records are there to read
  // although the test never closes it itself.
  records::open_unit(kUnit, "other");
  records::close_unit(kUnit);
  EXPECT_EQ(read_file("page"), " one\r\n two\r\n");
}

TEST_F(Units, EveryUnitMayBeOpenAtOnceAndTheEndWritesOutThoseLeftOpen) {
  std::vector<int> numbers;
  for (int unit = 0; unit < records::kUnitCount; ++unit) {
    if (unit != records::kStandardErrorUnit && unit != records::kStandardInputUnit &&
        unit != records::kStandardOutputUnit)
      numbers.push_back(unit);
  }
  for (int unit : numbers) {
    records::open_unit(unit, "file" + std::to_string(unit));
    records::write_list(unit, {"unit", unit});
  }
  // The even units are closed by hand; the odd ones stay open for stop_run to write out, and both
  // must end with the same bytes.
  for (int unit : numbers) {
    if (unit % 2 == 0)
      records::close_unit(unit);
  }
  expect_end([] { records::stop_run(""); });
  for (int unit : numbers)
    EXPECT_EQ(read_file("file" + std::to_string(unit)), " unit " + std::to_string(unit) + "\r\n");
}

TEST_F(Units, FilesReadOneAfterAnotherEachGiveTheirOwnLines) {
  // Longer than a buffer, so that each read refills it.
  std::string first, second;
  // The first file has 3000 lines of 102 bytes, 306000 in all, the second 303000, as its lines end
  // without a CR. Both kinds of line end must read alike, and nothing of the first file may be
  // left in the unit's buffer for the second.
  for (int j = 0; j < 3000; ++j) {
    first += padded("first " + std::to_string(j), 100, 'a') + "\r\n";
    second += padded("second " + std::to_string(j), 100, 'b') + "\n";
  }
  write_file("first", first);
  write_file("second", second);
  for (const auto& [name, bytes] : {std::pair{"first", first}, std::pair{"second", second}}) {
    records::open_unit(kUnit, name);
    std::string lines;
    LineCells line;
    while (records::read_fixed(kUnit, layouts::text_line, line.items, AtEnd::report) == 0)
      lines += line.text() + "\n";
    records::close_unit(kUnit);
    std::string expected;
    // The expected lines are cut from the bytes by hand: at the line feed, less a CR before it,
    // and to 100 bytes at most. Both files end in a line feed, so find does not fail.
    for (std::size_t start = 0; start < bytes.size();) {
      std::size_t end = bytes.find('\n', start);
      std::string text = bytes.substr(start, end - start);
      if (text.ends_with('\r'))
        text.pop_back();
      expected += text.substr(0, 100) + "\n";
      start = end + 1;
    }
    EXPECT_TRUE(lines == expected) << name;
  }
}

TEST_F(Units, ADirectoryCannotBeOpened) {
  std::filesystem::create_directory("folder");
  Ended ended = expect_end([] { records::open_unit(kUnit, "folder"); });
  EXPECT_EQ(ended.diagnostic, "open: Is a directory\n"
                              "apparent state: unit 3 named folder\n"
                              "lately writing sequential formatted external IO\n");
}

TEST_F(Units, TheMessageLineDependsOnTheCode) {
  using records::Context;
  using records::ErrorCode;
  using records::PlatformError;
  struct Case {
    // The type tells the two kinds of number apart, since their ranges overlap: as an ErrorCode
    // 122 is illegal, while as a PlatformError 122 is the usual Linux EDQUOT and gets the
    // platform's text.
    std::variant<ErrorCode, PlatformError> cause;
    Context context;
    std::string line;
  };
  // Platform error numbers reach past 99 on Linux, and keep the platform's text there too.
  const Case cases[] = {
      {ErrorCode::end_of_file, Context::fmt, "fmt: end of file"},
      {PlatformError{2}, Context::open, "open: No such file or directory"},
      {PlatformError{EDQUOT}, Context::write, "write: " + std::string(std::strerror(EDQUOT))},
      {PlatformError{ESTALE}, Context::read, "read: " + std::string(std::strerror(ESTALE))},
      {ErrorCode{107}, Context::open, "open: null file name"},
      {ErrorCode{111}, Context::endfile, "endfile: truncation failed in endfile"},
      {ErrorCode{113}, Context::malloc_failure, "malloc failure: out of free space"},
      {ErrorCode{115}, Context::fmt, "fmt: read unexpected character"},
      {ErrorCode{126}, Context::read_start, "read start: can't read file"},
      {ErrorCode{127}, Context::write_start, "write start: can't write file"},
      {ErrorCode{131}, Context::io_recursion, "I/O recursion: I/O started while already doing I/O"},
      {ErrorCode{122}, Context::list_output_start, "list output start: illegal error number 122"},
      {ErrorCode{200}, Context::read, "read: illegal error number 200"},
      {ErrorCode{-5}, Context::read, "read: illegal error number -5"},
  };
  static_assert(EDQUOT > 99 && ESTALE > 99);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.line);
    Ended ended = expect_end([&] {
      // io_fatal is chosen by the type the variant holds. The first call does not come back, so
      // std::get below is reached just for an ErrorCode.
      if (const PlatformError* error = std::get_if<PlatformError>(&test.cause))
        records::io_fatal(*error, test.context);
      records::io_fatal(std::get<ErrorCode>(test.cause), test.context);
    });
    EXPECT_EQ(ended.failure, (records::Failure{test.cause, test.context}));
    EXPECT_EQ(ended.status, 134);
    EXPECT_EQ(ended.diagnostic, test.line + "\napparent state: unit 0 (unnamed)\n"
                                            "lately writing sequential formatted external IO\n");
    records::reset_layer();
  }
}

TEST_F(Units, StopRunEndsWithStatusZeroAndSaysItsMessage) {
  Ended quiet = expect_end([] { records::stop_run(""); });
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.diagnostic, "");
  // Stopping is an end too, even with status 0, so the layer is reset before it is used again.
  records::reset_layer();
  Ended said = expect_end([] { records::stop_run("done"); });
  EXPECT_EQ(said.diagnostic, "STOP done statement executed\n");
}

} // namespace
