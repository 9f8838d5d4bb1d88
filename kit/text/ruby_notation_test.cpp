// The readings written in a text: what fits is read and hidden, a book's title is text, and each
// notation of syllables that does not fit is text with its mistake; a line in pieces, cut
// anywhere, reads as the whole line does. Syllables are placeholders.
#include "text/ruby_notation.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// The parts as one string: a mistake as !kind before the text of the part it starts, the text
// given a reading in [] with its syllables in (), after | for a ｜ run, and the characters
// hidden after a part as ~N. Text split into parts reads as one.
std::string parts_of(const kit::NotatedBytes& notated) {
  static constexpr const char* kKinds[] = {"unclosed", "count", "no_character", "no_reading",
                                           "takes_none"};
  std::string out;
  for (const kit::NotationPart& part : notated.parts) {
    if (part.mistake)
      out += "!" + std::string(kKinds[static_cast<int>(part.mistake->kind)]) + " ";
    if (part.syllables.empty()) {
      out += part.shown;
    } else {
      out += "[" + std::string(part.shown) + (part.run ? "]|(" : "](");
      for (std::size_t i = 0; i < part.syllables.size(); ++i)
        out += (i > 0 ? " " : "") + std::string(part.syllables[i]);
      out += ")";
    }
    if (part.hidden > 0)
      out += "~" + std::to_string(part.hidden);
  }
  return out;
}

struct Case {
  std::string_view line;
  std::string_view parts;
};

constexpr Case kCases[] = {
    // Readings that fit: the character before 《, with its marks; a run after ｜, of any
    // characters a source may hold.
    {"甲乙《ka1》丙", "甲[乙](ka1)~5丙"},
    {"甲《ka1》", "[甲](ka1)~5"},
    {"甲\u0301《ka1》", "[甲\u0301](ka1)~5"},
    {"ㄅ《ka1》", "[ㄅ](ka1)~5"},
    {"｜甲乙《ka1  kb22》丙", "~1[甲乙]|(ka1 kb22)~11丙"},
    {"丙｜〇é《ka1 kb2》", "丙~1[〇é]|(ka1 kb2)~9"},
    {"｜甲《 ka1 》", "~1[甲]|(ka1)~7"},
    {"甲《ka1》乙《kb2》", "[甲](ka1)~5[乙](kb2)~5"},
    // Text: what is not a list of syllables, a book's title among them.
    {"《書名》甲", "《書名》甲"},
    {"甲《書名》", "甲《書名》"},
    {"甲《》", "甲《》"},
    {"甲《ka》", "甲《ka》"},
    {"甲《1ka》", "甲《1ka》"},
    {"甲《ka1 書》", "甲《ka1 書》"},
    {"甲《ka123456789》", "甲《ka123456789》"},
    {"甲《ka1 是", "甲《ka1 是"},
    {"》甲", "》甲"},
    // Syllables that do not fit.
    {"甲《ka1", "甲!unclosed 《ka1"},
    {"｜甲《ka1 ", "｜甲!unclosed 《ka1 "},
    {"甲《ka1 kb2》", "甲!count 《ka1 kb2》"},
    {"｜甲乙《ka1》丙", "!count ｜甲乙《ka1》丙"},
    {"｜《ka1》", "!count ｜《ka1》"},
    {"《ka1》", "!no_character 《ka1》"},
    {"甲 《ka1》", "甲 !no_character 《ka1》"},
    {"甲\t《ka1》", "甲\t!no_character 《ka1》"},
    {"甲\xff《ka1》", "甲\xff!no_character 《ka1》"},
    {"甲《ka1》《kb2》", "[甲](ka1)~5!no_character 《kb2》"},
    {"｜甲乙", "!no_reading ｜甲乙"},
    {"｜甲《書名》", "!no_reading ｜甲《書名》"},
    {"｜甲｜乙《ka1》", "!no_reading ｜甲~1[乙]|(ka1)~5"},
    // Syllables for what takes no reading: ASCII, punctuation, a symbol, an emoji, the 《 of a
    // title.
    {"，《ka1》", "，!takes_none 《ka1》"},
    {"e\u0301《ka1》", "e\u0301!takes_none 《ka1》"},
    {"甲①《ka1》", "甲①!takes_none 《ka1》"},
    {"\U0001F600《ka1》", "\U0001F600!takes_none 《ka1》"},
    {"甲《《ka1》", "甲《!takes_none 《ka1》"},
    {"｜a甲《ka1 kb2》", "!takes_none ｜a甲《ka1 kb2》"},
    {"丙｜甲，《ka1 kb2》", "丙!takes_none ｜甲，《ka1 kb2》"},
};

TEST(RubyNotation, ReadsWhatFitsAndLeavesTheRestAsWritten) {
  for (const Case& c : kCases) {
    const kit::NotatedBytes notated = kit::read_notation(c.line, true, true);
    EXPECT_EQ(parts_of(notated), c.parts) << c.line;
    EXPECT_EQ(notated.read, c.line.size()) << c.line;
  }
}

TEST(RubyNotation, SaysEachMistake) {
  auto said = [](std::string_view line) {
    const kit::NotatedBytes notated = kit::read_notation(line, true, true);
    for (const kit::NotationPart& part : notated.parts) {
      if (part.mistake)
        return kit::described(*part.mistake);
    }
    return std::string();
  };
  EXPECT_EQ(said("甲《ka1"), "the reading 《ka1 is not closed with 》; left as written");
  EXPECT_EQ(said("｜甲乙《ka1》"),
            "the reading 《ka1》 has 1 syllable for 2 characters; left as written");
  EXPECT_EQ(said("《ka1》"),
            "the reading 《ka1》 follows no character to give it to; left as written");
  EXPECT_EQ(said("｜甲"), "｜ marks characters that no reading 《…》 follows; left as written");
  EXPECT_EQ(
      said("，《ka1》"),
      "the reading 《ka1》 is written for ， (U+FF0C), which takes no reading; left as written");
  EXPECT_EQ(said("｜a甲《ka1 kb2》"),
            "the reading 《ka1 kb2》 is written for a (U+0061), which takes no reading; left as "
            "written");
}

TEST(RubyNotation, ANotationPastItsRoomIsText) {
  // A run of more than its columns is text, and its last character the one before 《; a reading
  // of more than its bytes is text; a character with more marks than a reading may follow is
  // no character for it.
  std::string run = "｜";
  for (int i = 0; i < kit::kMostRunColumns; ++i)
    run += "甲";
  EXPECT_EQ(parts_of(kit::read_notation(run + "甲《ka1》", true, true)),
            "!no_reading " + run + "[甲](ka1)~5");
  std::string reading = "甲《ka1" + std::string(kit::kMostReadingBytes, ' ') + "》";
  EXPECT_EQ(parts_of(kit::read_notation(reading, true, true)), reading);
  std::string marked = "甲";
  for (int i = 0; i < kit::kMostMarksBeforeReading + 1; ++i)
    marked += "\u0301";
  EXPECT_EQ(parts_of(kit::read_notation(marked + "《ka1》", true, true)),
            marked + "!no_character 《ka1》");
}

// The line given in pieces, each after what the last left unread, as the lookup and the
// conversion give it.
std::string in_pieces(std::string_view line, std::mt19937& random) {
  std::string out, held;
  bool started = false;
  for (std::size_t at = 0;;) {
    const std::size_t size = std::uniform_int_distribution<std::size_t>(0, 7)(random);
    const std::string_view piece = line.substr(at, size);
    at += piece.size();
    const bool ends = at == line.size();
    const std::string bytes = held + std::string(piece);
    const kit::NotatedBytes notated = kit::read_notation(bytes, ends, !started);
    out += parts_of(notated);
    for (const kit::NotationPart& part : notated.parts)
      started = started || !part.shown.empty() || part.hidden > 0;
    held = bytes.substr(notated.read);
    if (ends)
      return out;
  }
}

TEST(RubyNotation, ALineInPiecesReadsAsTheWholeLine) {
  constexpr std::string_view kBits[] = {"甲", "乙",  "｜",     "《", "》",       "ka1",
                                        " ",  "kb2", "\u0301", "書", "\xe4\xb8", "，"};
  std::mt19937 random(33);
  for (int n = 0; n < 3000; ++n) {
    std::string line;
    const int bits = std::uniform_int_distribution<int>(0, 14)(random);
    for (int i = 0; i < bits; ++i)
      line += kBits[std::uniform_int_distribution<std::size_t>(0, std::size(kBits) - 1)(random)];
    EXPECT_EQ(in_pieces(line, random), parts_of(kit::read_notation(line, true, true))) << line;
  }
}

} // namespace
