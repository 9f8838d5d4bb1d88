// A long line looked up a piece at a time: the characters, their readings, the warnings and the
// page are what the whole line gives, wherever the line's bytes and pieces are cut; and a long
// line converted for the program as it is read, a piece at a time.
#include "lookup/source_lookup.h"
#include "page/ruby_page.h"
#include "ruby_page_in_memory.h"
#include "source/source_parser.h"
#include "system/files.h"
#include "text/text_conversion.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Placeholder syllables. Words that overlap (甲乙 and 乙甲, 乙乙 over and over) leave few points
// no word crosses; 甲 outside words beside 丁 takes the reading the word 丙甲丁戊 gives it there.
constexpr std::string_view kSource = "甲: xxx1 xxx2\n乙: xxx3 xxx4\n丙: xxx5\n丁: xxx6 xxx7\n"
                                     "甲乙: xxx1 xxx3\n乙甲: xxx4 xxx2\n甲乙丙: xxx2 xxx3 xxx5\n"
                                     "丙甲丁戊: xxx5 xxx2 xxx7 xxx8\n乙乙: xxx3 xxx4\n";

// What a line is made of: the source's characters, one it lacks, ASCII, a mark, broken bytes (a
// lone FF, a character cut short), a control, punctuation, and readings written in the text and
// their parts, which the pieces' ends cut too (and one that fits whatever stands before it).
constexpr std::string_view kParts[] = {
    "甲",     "乙",        "丙",   "丁", "戊", "己", "a",  "<",        "\u0301",
    "\xff",   "\xe4\xb8",  "\x01", "。", "｜", "《", "》", "《xxx9》", "《xxx1 xxx3》",
    "《書》", "乙《xxx9》"};

using Lines = std::vector<kit::AnnotatedLine>;

// The line as one piece, and as pieces whose bytes are cut every few bytes, with the piece
// characters given.
Lines whole(kit::SourceLookup& lookup, std::string_view line, kit::Report& report) {
  Lines lines(1);
  lookup.annotate(line, {"t", 1}, report, lines[0]);
  return lines;
}

Lines in_pieces(kit::SourceLookup& lookup, std::string_view line, std::mt19937& random,
                kit::Report& report) {
  Lines lines;
  kit::AnnotatedLine annotated;
  for (std::size_t at = 0;;) {
    const std::size_t size = std::uniform_int_distribution<std::size_t>(0, 7)(random);
    const std::string_view bytes = line.substr(at, size);
    at += bytes.size();
    const bool ends = at == line.size();
    if (lookup.annotate_piece(bytes, ends, {"t", 1}, report, annotated)) {
      annotated.continues = !ends;
      lines.push_back(annotated);
    }
    if (ends)
      return lines;
  }
}

TEST(LongLine, InPiecesIsWhatTheWholeLineGives) {
  std::string messages;
  kit::Report report(messages);
  std::optional<kit::DictionarySource> source =
      kit::parse_source(kSource, "source.txt", false, kit::SourceLimits::none, report);
  ASSERT_TRUE(source) << messages;
  // One lookup for whole lines; of those in pieces, each a piece of at least a few characters,
  // and each taking its lines in turn, so that a line's room and state are those the line
  // before it left.
  kit::SourceLookup lookup(*source);
  std::mt19937 random(2026);
  int cut_lines = 0;
  int given = 0; // characters given a reading by the text
  for (std::size_t piece_characters : {1, 2, 3, 5, 8}) {
    kit::SourceLookup pieces_lookup(*source, piece_characters);
    for (int n = 0; n < 300; ++n) {
      std::string line;
      const std::size_t parts = std::uniform_int_distribution<std::size_t>(0, 40)(random);
      for (std::size_t i = 0; i < parts; ++i)
        line +=
            kParts[std::uniform_int_distribution<std::size_t>(0, std::size(kParts) - 1)(random)];
      std::string whole_messages, pieces_messages;
      kit::Report whole_report(whole_messages), pieces_report(pieces_messages);
      const Lines expected = whole(lookup, line, whole_report);
      const Lines got = in_pieces(pieces_lookup, line, random, pieces_report);
      EXPECT_EQ(pieces_messages, whole_messages) << line;
      ASSERT_FALSE(got.empty());
      cut_lines += got.size() > 1;
      kit::AnnotatedLine joined;
      for (std::size_t p = 0; p < got.size(); ++p) {
        EXPECT_EQ(got[p].continues, p + 1 < got.size()) << line;
        EXPECT_TRUE(!got[p].continues || !got[p].empty()) << line;
        joined.insert(joined.end(), got[p].begin(), got[p].end());
      }
      ASSERT_EQ(joined.size(), expected[0].size()) << line;
      for (std::size_t i = 0; i < joined.size(); ++i) {
        const kit::AnnotatedCharacter &a = joined[i], &b = expected[0][i];
        given += b.chosen == kit::Chosen::text;
        EXPECT_EQ(std::tie(a.character, a.marks, a.named, a.readings, a.word_length, a.looked_up,
                           a.chosen, a.hidden_before),
                  std::tie(b.character, b.marks, b.named, b.readings, b.word_length, b.looked_up,
                           b.chosen, b.hidden_before))
            << line << " at " << i << ", pieces of " << piece_characters;
      }
      // The page: a paragraph of the line's pieces, its key after the last.
      kit::AnnotatedText whole_text, pieces_text;
      whole_text.lines = expected;
      pieces_text.lines = got;
      EXPECT_EQ(kit::ruby_page(pieces_text, {"t", {{"source.txt", "", ""}}}),
                kit::ruby_page(whole_text, {"t", {{"source.txt", "", ""}}}))
          << line;
    }
  }
  // Most lines longer than a piece came in several, and many characters were given readings.
  EXPECT_GT(cut_lines, 600);
  EXPECT_GT(given, 1000);
}

TEST(LongLine, ALineThatNoPointIsUncrossedOfComesWhole) {
  // Every point of 乙乙乙… is inside a word, and how it splits depends on its end: the line is
  // looked up whole, however long.
  std::string messages;
  kit::Report report(messages);
  std::optional<kit::DictionarySource> source =
      kit::parse_source(kSource, "source.txt", false, kit::SourceLimits::none, report);
  ASSERT_TRUE(source) << messages;
  kit::SourceLookup lookup(*source, 2);
  std::string line;
  for (int i = 0; i < 51; ++i)
    line += "乙";
  kit::AnnotatedLine annotated;
  for (std::size_t at = 0; at < line.size(); at += 3)
    EXPECT_FALSE(lookup.annotate_piece(std::string_view(line).substr(at, 3), false, {"t", 1},
                                       report, annotated));
  ASSERT_TRUE(lookup.annotate_piece("", true, {"t", 1}, report, annotated));
  ASSERT_EQ(annotated.size(), 51u);
  // An odd count: one character alone, the shortest first piece, then words of two.
  EXPECT_EQ(annotated[0].word_length, 0);
  EXPECT_EQ(annotated[1].word_length, 2);
  EXPECT_EQ(annotated[49].word_length, 2);
}

TEST(LongLine, ConvertedForTheProgramAsItIsReadIsWhatTheWholeTextGives) {
  const std::string pattern =
      (std::filesystem::temp_directory_path() / "tarnavelo-long-line-XXXXXX").string();
  std::string folder = pattern;
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string path = folder + "/in.txt";
  // Lines longer than the reader holds at once, in characters of three bytes and two, odd bytes
  // before them so that a character stands across where a piece ends; broken bytes and a
  // character code page 950 lacks now and then; a line feed after a carriage return.
  auto line_of = [](std::string_view character, std::string_view other, std::size_t count) {
    std::string line = "a";
    for (std::size_t i = 0; i < count; ++i)
      line += i % 1000 == 999 ? other : character;
    return line;
  };
  struct Case {
    std::string text;
    kit::TextEncoding from;
    bool replace;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF" + line_of("甲", "\xE4\xB8", 60'000) + "\r\nb\n", kit::TextEncoding::utf8,
       false},
      {line_of("个", "\xFF", 60'000) + "\r" + line_of("甲", "乙", 50'000), kit::TextEncoding::utf8,
       true},
      {"\xEF\xBB\xBF" + line_of("\xA7\xDA", "\xA4", 90'000) + "\n", kit::TextEncoding::cp950,
       false},
      // Readings written in the text, and now and then one that follows no character.
      {line_of("甲《xxx1》", "《ka1》", 30'000) + "\n", kit::TextEncoding::utf8, false},
      // Past the program's last line: the rest is not read.
      {line_of("甲", "乙", 300'000), kit::TextEncoding::utf8, false},
  };
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::binary) << c.text;
    std::string messages;
    kit::Report report(messages);
    std::optional<kit::PreparedText> read =
        kit::prepare_text_file(kit::InputFile::open(path, report), path, c.from, c.replace, report);
    ASSERT_TRUE(read) << messages;
    const kit::PreparedText whole = kit::prepare_text(c.text, c.from, c.replace);
    EXPECT_EQ(read->bytes, whole.bytes);
    EXPECT_EQ(std::tie(read->lines, read->wrapped_lines, read->replaced, read->unwritable_count),
              std::tie(whole.lines, whole.wrapped_lines, whole.replaced, whole.unwritable_count));
    ASSERT_EQ(read->unwritable.size(), whole.unwritable.size());
    for (std::size_t i = 0; i < whole.unwritable.size(); ++i) {
      const kit::Unwritable &a = read->unwritable[i], &b = whole.unwritable[i];
      EXPECT_EQ(std::tie(a.place.line, a.place.column, a.what),
                std::tie(b.place.line, b.place.column, b.what));
    }
    // Those of the text that holds them, each said.
    EXPECT_EQ(whole.unfit_notation_count, c.text.find("《ka1》") != std::string::npos ? 30 : 0);
    ASSERT_EQ(read->unfit_notations.size(), whole.unfit_notations.size());
    for (std::size_t i = 0; i < whole.unfit_notations.size(); ++i) {
      const kit::Unwritable &a = read->unfit_notations[i], &b = whole.unfit_notations[i];
      EXPECT_EQ(std::tie(a.place.line, a.place.column, a.what),
                std::tie(b.place.line, b.place.column, b.what));
    }
    ASSERT_EQ(read->past_last_line.has_value(), whole.past_last_line.has_value());
    if (whole.past_last_line) {
      EXPECT_EQ(std::tie(read->past_last_line->line, read->past_last_line->column),
                std::tie(whole.past_last_line->line, whole.past_last_line->column));
    }
  }
  std::filesystem::remove_all(folder);
}

} // namespace
