// The page written from a few lines made by hand: each character's ruby, its title and its
// paragraph's key where it has other readings, the characters without one marked, a word's run,
// what a text or a name holds escaped, and the count above the text written over its room once
// the text is done. Every reading here is a placeholder.
#include "page/ruby_page.h"

#include <gtest/gtest.h>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A line's characters, each with its readings (views of `pool`'s lists) and what chose them.
struct Made {
  char32_t character;
  std::vector<std::string_view> readings;
  kit::Chosen chosen = kit::Chosen::only;
  int word_length = 0;
  bool looked_up = true;
};

kit::AnnotatedLine line_of(const std::vector<Made>& made, kit::SyllablePool& pool) {
  kit::AnnotatedLine line;
  for (const Made& m : made) {
    std::vector<std::string_view> kept;
    for (std::string_view reading : m.readings)
      kept.push_back(pool.keep(reading));
    kit::AnnotatedCharacter character{m.character, "", "", kit::Readings(pool.keep_list(kept))};
    character.chosen = m.chosen;
    character.word_length = m.word_length;
    character.looked_up = m.looked_up;
    line.push_back(character);
  }
  return line;
}

// The page's lines from its count to the end of its text, the count's room after it dropped.
std::string body_of(const std::string& page) {
  const std::size_t from = page.find("<p class=n>");
  const std::size_t to = page.find("</main>");
  if (from == std::string::npos || to == std::string::npos)
    return page;
  std::string body = page.substr(from, to - from);
  const std::size_t count_end = body.find("</p>") + 4;
  const std::size_t room_end = body.find('\n', count_end);
  if (body.find_first_not_of(' ', count_end) == room_end)
    body.erase(count_end, room_end - count_end);
  return body;
}

TEST(RubyPageWriter, WritesEachLineAsItsCharactersReadings) {
  kit::SyllablePool pool;
  const std::vector<std::vector<Made>> lines = {
      {{U'甲', {"ka1"}},
       {U'乙', {"kb2", "kc3"}, kit::Chosen::first},
       {U'丙', {}},
       {U'<', {}, kit::Chosen::only, 0, false}},
      {{U'甲', {"ka1"}, kit::Chosen::word, 2}, {U'乙', {"kb2"}, kit::Chosen::word}},
      {},
  };
  kit::StringOutput out;
  const kit::RubySources sources{"a<b>&\"c\".txt", {{"source.txt", "", ""}}};
  kit::RubyPageWriter writer(out, sources);
  for (const std::vector<Made>& made : lines)
    writer.write_line(line_of(made, pool));
  writer.finish();
  EXPECT_EQ(body_of(out.bytes()),
            "<p class=n>共 5 個漢字，1 個沒有讀音</p>\n"
            "<main>\n"
            "<p><ruby>甲<rt>ka1</ruby><ruby tabindex=0 title=kc3>乙<rt>kb2</ruby>"
            "<span class=u title=\"沒有讀音\">丙</span>&lt;\n"
            "<p class=k>乙 kc3\n"
            "<p><span><ruby>甲<rt>ka1</rt>乙<rt>kb2</ruby></span>\n"
            "<p><br>\n");
  // The text's name is text wherever it stands, never markup.
  EXPECT_EQ(out.bytes().find("<b>"), std::string::npos);
  EXPECT_NE(out.bytes().find("<title>\u2068a&lt;b&gt;&amp;&quot;c&quot;.txt\u2069"),
            std::string::npos);
}

TEST(RubyPageWriter, WritesTheCountOverItsRoomHoweverLargeItIs) {
  // The count is known at the end, and written over the room kept for it above the text.
  for (int lines : {0, 1, 123457}) {
    kit::SyllablePool pool;
    kit::StringOutput out;
    const kit::RubySources sources{"t.txt", {{"source.txt", "", ""}}};
    kit::RubyPageWriter writer(out, sources);
    const kit::AnnotatedLine line = line_of({{U'丙', {}}, {U'甲', {"ka1"}}}, pool);
    for (int i = 0; i < lines; ++i)
      writer.write_line(line);
    writer.finish();
    const std::string body = body_of(out.bytes());
    EXPECT_TRUE(body.starts_with("<p class=n>共 " + std::to_string(2 * lines) + " 個漢字，" +
                                 std::to_string(lines) + " 個沒有讀音</p>\n<main>\n"))
        << body.substr(0, 200);
  }
}

} // namespace
