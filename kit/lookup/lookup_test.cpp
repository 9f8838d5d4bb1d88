// The lookup over inputs in memory: the core reads no file, only the inputs it is handed, each
// named as the command names it, in the order it reads them (the dictionary, then the text), and
// none after one that cannot be read.
#include "dictionary/dictionary_file.h"
#include "lookup/lookup.h"
#include "messages/report.h"
#include "source/source_parser.h"
#include "text/byte_input.h"
#include "text/cp950.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Files by name, in memory, and the names asked for in turn.
class MemoryInputs final : public kit::Inputs {
public:
  explicit MemoryInputs(std::map<std::string, std::string> files) : files_(std::move(files)) {}

  std::unique_ptr<kit::ByteInput> open(const std::string& name, kit::Report& report) override {
    asked.push_back(name);
    auto found = files_.find(name);
    if (found == files_.end()) {
      report.error({name}, "no such file");
      return nullptr;
    }
    return std::make_unique<kit::BytesInput>(found->second);
  }

  std::vector<std::string> asked;

private:
  std::map<std::string, std::string> files_;
};

// Placeholder syllables; 甲乙 a word that reads 乙 otherwise than alone.
constexpr std::string_view kSource = "甲: xa1\n乙: xb2 xc3\n甲乙: xa1 xc3\n";

// Each character of the text's lines and the reading it shows first.
std::vector<std::string> shown(kit::AnnotatedLines& lines) {
  std::vector<std::string> shown;
  kit::AnnotatedLine line;
  kit::Report report;
  while (lines.next(line, report)) {
    for (const kit::AnnotatedCharacter& character : line)
      shown.push_back(kit::listed_name(character) + " " +
                      std::string(character.readings.size() > 0 ? character.readings[0] : ""));
  }
  EXPECT_FALSE(lines.failed());
  EXPECT_EQ(report.messages().size(), 0u);
  return shown;
}

kit::LookupRequest request(const std::string& dictionary, const std::string& text) {
  kit::LookupRequest request;
  request.dictionary = dictionary;
  request.text = text;
  return request;
}

// The Big5 bytes of a character.
std::string big5(char32_t character) {
  const std::uint16_t code = kit::cp950::encode(character);
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

TEST(Lookup, ReadsTheSourceThenTheTextFromTheInputsItIsHanded) {
  MemoryInputs inputs({{"source.txt", std::string(kSource)}, {"text.txt", "甲乙乙\n"}});
  std::string messages;
  kit::Report report(messages);
  std::unique_ptr<kit::AnnotatedLines> lines =
      kit::look_up(inputs, request("source.txt", "text.txt"), report);
  ASSERT_TRUE(lines) << messages;
  EXPECT_EQ(shown(*lines), (std::vector<std::string>{"甲 xa1", "乙 xc3", "乙 xb2"}));
  EXPECT_EQ(inputs.asked, (std::vector<std::string>{"source.txt", "text.txt"}));
  EXPECT_EQ(messages, "");
}

TEST(Lookup, ReadsTheProgramsDictionaryThenItsTextFromTheInputsItIsHanded) {
  std::string messages;
  kit::Report report(messages);
  std::optional<kit::DictionarySource> source = kit::parse_source(
      "xa1 甲\nxb2 乙\n", "source.txt", false, kit::SourceLimits::program, report);
  ASSERT_TRUE(source) << messages;
  MemoryInputs inputs({{"t-grid1.dat", kit::dictionary_bytes(*source)},
                       {"t-input.txt", big5(U'乙') + big5(U'甲') + "\r\n"}});
  std::unique_ptr<kit::AnnotatedLines> lines =
      kit::look_up(inputs, request("t-grid1.dat", "t-input.txt"), report);
  ASSERT_TRUE(lines) << messages;
  EXPECT_EQ(shown(*lines), (std::vector<std::string>{"乙 xb2", "甲 xa1"}));
  EXPECT_EQ(inputs.asked, (std::vector<std::string>{"t-grid1.dat", "t-input.txt"}));
}

TEST(Lookup, AsksForNothingAfterAnInputItCannotRead) {
  struct Case {
    std::map<std::string, std::string> files;
    std::string dictionary;
    std::vector<std::string> asked;
  };
  const Case cases[] = {
      {{{"text.txt", "甲\n"}}, "source.txt", {"source.txt"}},
      {{{"text.txt", "甲\n"}}, "t-grid1.dat", {"t-grid1.dat"}},
      // A source with a mistake is not looked the text up in.
      {{{"source.txt", "甲 xa1\n"}, {"text.txt", "甲\n"}}, "source.txt", {"source.txt"}},
  };
  for (const Case& c : cases) {
    MemoryInputs inputs(c.files);
    std::string messages;
    kit::Report report(messages);
    EXPECT_FALSE(kit::look_up(inputs, request(c.dictionary, "text.txt"), report));
    EXPECT_EQ(inputs.asked, c.asked) << c.dictionary;
    EXPECT_GT(report.errors(), 0) << c.dictionary;
  }
}

TEST(Lookup, SaysWhatIsNotWrittenWhenAUtf8TextForTheProgramCannotBeRead) {
  std::string messages;
  kit::Report report(messages);
  std::optional<kit::DictionarySource> source =
      kit::parse_source("xa1 甲\n", "source.txt", false, kit::SourceLimits::program, report);
  ASSERT_TRUE(source) << messages;
  MemoryInputs inputs({{"t-grid1.dat", kit::dictionary_bytes(*source)}});
  kit::LookupRequest utf8 = request("t-grid1.dat", "text.txt");
  utf8.from_utf8 = true;
  utf8.output = "page.html";
  EXPECT_FALSE(kit::look_up(inputs, utf8, report));
  EXPECT_EQ(messages, "text.txt: no such file\ntext.txt: 1 mistake; page.html not written\n");
}

TEST(ByteInput, BytesInMemoryAreReadWholeAndEmptyBytesAreAnEmptyInput) {
  kit::Report report;
  for (const std::string bytes : {"", "ab\r\ncd"}) {
    kit::BytesInput input(bytes);
    EXPECT_EQ(kit::read_all(input, report), bytes);
    std::string more;
    EXPECT_FALSE(input.read_more(more, report));
    EXPECT_EQ(more, "");
  }
}

} // namespace
