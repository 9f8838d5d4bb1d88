// Reading a source: every line end alike, a syllable's shape wherever a syllable is read, and
// the readings' usages gathered and their mistakes named where they stand. Every reading here is
// a placeholder unless named.
#include "dictionary/dictionary_file.h"
#include "messages/report.h"
#include "parsed_source.h"
#include "source/dictionary_source.h"
#include "source/source_parser.h"
#include "source/source_writer.h"
#include "tables/importer.h"
#include "tarnavelo_formats.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using tests::parsed;
using tests::parsed_cleanly;
using tests::Usage;
using tests::usages_of;

// The text holds one line of each of several kinds: a syllable line, an entry, a comment and a
// trailer. The dictionaries built from each variant are compared byte for byte, so a line that was
// lost, joined or split differently shows in the result.
TEST(DictionarySource, ReadsEveryLineEndAlike) {
  const std::string lf = "a1 阿\nxxx2 好\n我: xxx3 a1\n# a comment\ntrailer = 7\n";
  const std::string bytes = kit::dictionary_bytes(parsed(lf));
  // A carriage return alone is the harder case: if it did not end the line, the comment would run
  // on and swallow the trailer after it.
  for (std::string_view end : {"\r\n", "\r"}) {
    std::string other;
    // Going byte by byte is sound in UTF-8, since no byte of a longer character equals a line
    // feed.
    for (char c : lf)
      other += c == '\n' ? std::string(end) : std::string(1, c);
    // The line end is named in hex because the raw control characters would not show in a
    // failure's message.
    EXPECT_EQ(kit::dictionary_bytes(parsed(other)), bytes) << kit::hex_bytes(end);
  }
}

// A syllable's shape, which a source's reader, import and dump all go by: what one takes the
// others take. The readings are placeholders but ngai11, 𠊎 in the Ministry's dictionary.
TEST(DictionarySource, ASyllableIsLettersThenItsToneWhereverItIsRead) {
  // Shared by the messages about shape only; the length and diacritic cases end in texts of their
  // own.
  const std::string shape = "; a syllable is letters, then its tone's digits (ngai11)\n";
  // An empty message marks a syllable that must be accepted. Columns follow from the "阿: " put
  // before each one: it fills columns 1 to 3, so the syllable starts at 4, and the 'y' of x1y2,
  // its third character, is at 6. abcdefg1 and x1234567 are exactly 8 bytes, the longest allowed;
  // abcdefgh1 is 9.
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
    // A new importer for each case, so that nothing taken earlier can affect the answer.
    kit::Importer importer;
    // No value means the reading was taken. Import gives one reason, bad_syllable, for every fault
    // that the parser words separately.
    EXPECT_EQ(importer.take("阿", syllable),
              said.empty() ? std::nullopt : std::optional(kit::Skipped::bad_syllable))
        << syllable;
    std::string field = syllable;
    // Pads to the field's width but never shortens: cut to 8 bytes, abcdefgh1 would become
    // abcdefgh and be refused for its missing tone instead of its length.
    field.resize(std::max<std::size_t>(field.size(), tarnavelo::kSyllableWidth), ' ');
    EXPECT_EQ(kit::writable_syllable(field), said.empty()) << syllable;
  }
}

TEST(SourceUsage, GathersAReadingsLinesWhereverTheyStand) {
  // The first example stands before the entry that gives its reading, ideographic spaces separate
  // tokens as blanks do, and the last line has no blank after '='.
  kit::DictionarySource read = parsed_cleanly("example 會 ka1 = 甲\n"
                                              "會: ka1 kb2\n"
                                              "part　會　kb2　=　名\t\n"
                                              "licence =\tterms  of use  \n"
                                              "part 會 ka1 = 副\n"
                                              "example 會 ka1 =乙\n");
  EXPECT_EQ(usages_of(read), (std::vector<Usage>{{U"會", {"ka1"}, {"副"}, {"甲", "乙"}},
                                                 {U"會", {"kb2"}, {"名"}, {}}}));
  // Blanks around the text are dropped, but the two inside it are kept.
  EXPECT_EQ(read.licence, "terms  of use");
  // Writing regroups the lines: each reading's part line comes before its examples, although here
  // an example was read first.
  EXPECT_EQ(kit::format_source(read, "", kit::SourceForm::entries), "會: ka1 kb2\n"
                                                                    "licence = terms  of use\n"
                                                                    "part 會 ka1 = 副\n"
                                                                    "example 會 ka1 = 甲\n"
                                                                    "example 會 ka1 = 乙\n"
                                                                    "part 會 kb2 = 名\n");
}

TEST(SourceUsage, NamesEachMistakeOfItsLinesWhereItStands) {
  // Something missing is reported where it was expected. In "example 會 = 甲" the '=' at column 11
  // stands where a syllable should; in "example 會 ka1 甲" the last character is at 15, so the
  // missing '=' is reported at 16, just past the end. A repeated line is reported at the second
  // one and names the first, even when both say the same, and comment lines count in the
  // numbering. The text with U+0000 is given its length, 12, because a plain literal would end at
  // that character.
  const std::pair<std::string, std::string> cases[] = {
      {"part 會去 ka1 = 副", "source.txt:1:9: 會去 has 2 characters and 1 syllable; the line is "
                             "'part HEADWORD SYLLABLES = PARTS OF SPEECH', a syllable for each "
                             "character\n"},
      {"example 會 = 甲", "source.txt:1:11: 會 has 1 character and 0 syllables; the line is "
                          "'example HEADWORD SYLLABLES = SENTENCE', a syllable for each "
                          "character\n"},
      {"part 會 ka1 =", "source.txt:1:13: no part of speech after '='; the line is 'part "
                        "HEADWORD SYLLABLES = PARTS OF SPEECH'\n"},
      {"example 會 ka1 = 　", "source.txt:1:16: no sentence after '='; the line is 'example "
                              "HEADWORD SYLLABLES = SENTENCE'\n"},
      {"example 會 ka1 甲", "source.txt:1:16: no '=' after the syllables; the line is 'example "
                            "HEADWORD SYLLABLES = SENTENCE'\n"},
      {"part = 副", "source.txt:1:6: no headword before '='; the line is 'part HEADWORD "
                    "SYLLABLES = PARTS OF SPEECH'\n"},
      {"part ka1 ka1 = 副", "source.txt:1:6: 'k' is ASCII; a headword's characters are written "
                            "characters\n"
                            "source.txt:1:7: 'a' is ASCII; a headword's characters are written "
                            "characters\n"
                            "source.txt:1:8: '1' is ASCII; a headword's characters are written "
                            "characters\n"},
      {"part 會 ka = 副", "source.txt:1:8: the syllable 'ka' has no tone's digits; a syllable is "
                          "letters, then its tone's digits (ngai11)\n"},
      {"part 會 ka1 = 副\npart 會 ka1 = 動", "source.txt:2:1: a second part line for 會 ka1; the "
                                             "first is on line 1, and one line gives all its "
                                             "parts of speech\n"},
      {"source =  ", "source.txt:1:9: the source line is 'source = WHERE THE READINGS COME "
                     "FROM'\n"},
      {"source = a\nsource = b", "source.txt:2:1: a second source line; the first is on line "
                                 "1\n"},
      {"licence = a\n# b\nlicence = a", "source.txt:3:1: a second licence line; the first is "
                                        "on line 1\n"},
      {"licence = a \xFF", "source.txt:1:13: byte FF is not UTF-8; save the source as UTF-8\n"},
      {"example 會 ka1 = 甲 # \xE2\x98", "source.txt:1:21: bytes E2 98 are not UTF-8; save the "
                                         "source as UTF-8\n"},
      // The texts are shown as written: no control character, nothing that reorders them.
      {std::string("source = a\0b", 12),
       "source.txt:1:11: the control character U+0000 cannot stand in a source's text: the text is "
       "shown as written\n"},
      {"licence = a\x01", "source.txt:1:12: the control character U+0001 cannot stand in a "
                          "source's text: the text is shown as written\n"},
      {"part 會 ka1 = 副\x7F", "source.txt:1:15: the control character U+007F cannot stand in a "
                               "source's text: the text is shown as written\n"},
      {"example 會 ka1 = 甲\u202E乙", "source.txt:1:18: the reordering control U+202E cannot stand "
                                      "in a source's text: the text is shown as written\n"},
      {"source = \u202E", "source.txt:1:10: the reordering control U+202E cannot stand in a "
                          "source's text: the text is shown as written\n"},
  };
  for (const auto& [text, said] : cases) {
    std::string messages;
    kit::Report report(messages);
    // Without the program's limits, so that a case tests its line's own mistake and not whether
    // the source fits the program's dictionary.
    std::optional<kit::DictionarySource> source =
        kit::parse_source(text + "\n", "source.txt", false, kit::SourceLimits::none, report);
    // The whole output is compared, so a further message caused by the first mistake would fail
    // the case too.
    EXPECT_EQ(messages, said) << text;
    EXPECT_FALSE(source.has_value()) << text;
  }
  // A tab is a blank, and may stand inside a text.
  EXPECT_EQ(parsed_cleanly("source = a\tb\t\n").origin, "a\tb");
}

} // namespace
