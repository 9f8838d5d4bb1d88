// The kit's dictionary source parser on any bytes. A source it takes is written back in both
// forms and read again to the same readings and words (and groups, as syllable lines, which
// order the readings of the code page's characters; entries cannot write a cell that is no
// character), and its dictionary has the program's size; the first
// byte says whether duplicates are allowed. The same bytes, as a text looked up in the source, give
// a page that is UTF-8.
#include "dictionary/dictionary_file.h"
#include "fuzz_support.h"
#include "lookup/source_lookup.h"
#include "page/ruby_page.h"
#include "ruby_page_in_memory.h"
#include "source/dictionary_source.h"
#include "source/source_parser.h"
#include "source/source_writer.h"
#include "text/characters.h"
#include "text/cp950.h"
#include "text/user_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Each character's readings, in order.
std::map<char32_t, std::vector<std::string>> readings_of(const kit::DictionarySource& source) {
  std::map<char32_t, std::vector<std::string>> readings;
  for (const kit::SourceReading& reading : source.readings)
    readings[reading.character].push_back(reading.syllable);
  return readings;
}

// Each character's readings as syllable lines give them: a character of the code page under
// each group that holds it, in the groups' order; any other in the source's order.
std::map<char32_t, std::vector<std::string>>
readings_by_groups(const kit::DictionarySource& source) {
  std::map<char32_t, std::vector<std::string>> readings;
  for (const kit::SourceGroup& group : source.groups) {
    for (tarnavelo::Cell cell : group.cells) {
      if (char32_t c = kit::character_of(cell); c != 0)
        readings[c].push_back(group.syllable);
    }
  }
  for (const kit::SourceReading& reading : source.readings) {
    if (kit::cp950::encode(reading.character) == 0)
      readings[reading.character].push_back(reading.syllable);
  }
  return readings;
}

bool same_words(const kit::DictionarySource& a, const kit::DictionarySource& b) {
  return std::equal(a.words.begin(), a.words.end(), b.words.begin(), b.words.end(),
                    [](const kit::SourceWord& x, const kit::SourceWord& y) {
                      return x.characters == y.characters && x.syllables == y.syllables;
                    });
}

bool same_groups(const kit::DictionarySource& a, const kit::DictionarySource& b) {
  return std::equal(a.groups.begin(), a.groups.end(), b.groups.begin(), b.groups.end(),
                    [](const kit::SourceGroup& x, const kit::SourceGroup& y) {
                      return x.syllable == y.syllable && x.cells == y.cells;
                    });
}

bool same_usages(const kit::DictionarySource& a, const kit::DictionarySource& b) {
  return a.origin == b.origin && a.licence == b.licence &&
         std::equal(a.usages.begin(), a.usages.end(), b.usages.begin(), b.usages.end(),
                    [](const kit::SourceUsage& x, const kit::SourceUsage& y) {
                      return x.headword == y.headword && x.syllables == y.syllables &&
                             x.parts == y.parts && x.examples == y.examples;
                    });
}

// Written in the form and read again, the source gives the same readings, words, origin,
// licence and usages; written as syllable lines, the same groups too, which order the readings
// of the code page's characters.
void round_trip(const kit::DictionarySource& source, kit::SourceForm form, bool allow_duplicates,
                std::string& messages) {
  std::string written = kit::format_source(source, "written back", form);
  kit::Report report(messages);
  // Entries gather a syllable's groups into its first: more characters than a group holds.
  const kit::SourceLimits limits = form == kit::SourceForm::syllable_lines
                                       ? kit::SourceLimits::program
                                       : kit::SourceLimits::none;
  std::optional<kit::DictionarySource> again =
      kit::parse_source(written, "written.txt", allow_duplicates, limits, report);
  const bool lines = form == kit::SourceForm::syllable_lines;
  if (!again || (lines ? readings_by_groups(source) : readings_of(source)) != readings_of(*again) ||
      !same_words(source, *again) || !same_usages(source, *again) ||
      kit::trailer_value(source) != kit::trailer_value(*again))
    std::abort();
  if (lines && !same_groups(source, *again))
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1)
    return 0;
  const bool allow_duplicates = data[0] & 1;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string messages;
  kit::Report report(messages);
  std::optional<kit::DictionarySource> source =
      kit::parse_source(text, "source.txt", allow_duplicates, kit::SourceLimits::program, report);
  if (!source) {
    if (report.errors() == 0)
      std::abort();
    return 0;
  }
  round_trip(*source, kit::SourceForm::syllable_lines, allow_duplicates, messages);
  if (std::all_of(source->groups.begin(), source->groups.end(), [](const kit::SourceGroup& group) {
        return std::all_of(group.cells.begin(), group.cells.end(), [](tarnavelo::Cell cell) {
          return kit::cell_in_source(cell).front() != '<';
        });
      }))
    round_trip(*source, kit::SourceForm::entries, allow_duplicates, messages);
  if (kit::dictionary_bytes(*source).size() != 1044u * 42 + 541u * 162 + 541u * 62 + 8)
    std::abort();
  kit::AnnotatedText annotated;
  kit::SourceLookup lookup(*source);
  for (std::string_view rest = text; !rest.empty();) {
    std::string_view line = kit::take_line(rest);
    lookup.annotate(line, {"text.txt", static_cast<int>(annotated.lines.size()) + 1}, report,
                    annotated.lines.emplace_back());
  }
  check_page_text(kit::ruby_page(annotated, {"text.txt", {{"source.txt", "", ""}}}));
  return 0;
}
