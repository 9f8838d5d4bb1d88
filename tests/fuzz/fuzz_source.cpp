// The kit's dictionary source parser on any bytes. A source it takes is written back and read
// again to the same groups, and its dictionary has the program's size; the first byte says
// whether duplicates are allowed. The same bytes, as a text looked up in the source, give a page
// that is UTF-8.
#include "dictionary/dictionary_file.h"
#include "fuzz_support.h"
#include "lookup/source_lookup.h"
#include "page/ruby_page.h"
#include "source/dictionary_source.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool same(const kit::DictionarySource& a, const kit::DictionarySource& b) {
  if (a.groups.size() != b.groups.size() || kit::trailer_value(a) != kit::trailer_value(b))
    return false;
  for (std::size_t g = 0; g < a.groups.size(); ++g) {
    const auto& x = a.groups[g];
    const auto& y = b.groups[g];
    if (x.syllable != y.syllable || x.cells.size() != y.cells.size())
      return false;
    for (std::size_t c = 0; c < x.cells.size(); ++c) {
      if (!(x.cells[c] == y.cells[c]))
        return false;
    }
  }
  return true;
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
  std::string written = kit::format_source(*source, "written back");
  kit::Report again_report(messages);
  std::optional<kit::DictionarySource> again = kit::parse_source(
      written, "written.txt", allow_duplicates, kit::SourceLimits::program, again_report);
  if (!again || !same(*source, *again))
    std::abort();
  if (kit::dictionary_bytes(*source).size() != 1044u * 42 + 541u * 162 + 541u * 62 + 8)
    std::abort();
  check_page_text(kit::ruby_page(kit::SourceLookup(*source).annotate(text, "text.txt", report),
                                 {"text.txt", "source.txt"}));
  return 0;
}
