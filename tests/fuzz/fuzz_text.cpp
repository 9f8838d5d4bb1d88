// The kit's text conversion on any bytes, from UTF-8 or code page 950 (the first byte says
// which, and whether to replace). A text it would write is read back by the program's text
// reader to the same cells, within the program's limits. The same bytes, read as a table (the
// first byte says which separator), give rows that each start on a later line.
#include "tables/table.h"
#include "tarnavelo_readers.h"
#include "text/text_conversion.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1)
    return 0;
  kit::TableReader table({reinterpret_cast<const char*>(data + 1), size - 1},
                         data[0] & 4 ? '\t' : ',');
  int previous_line = 0;
  for (kit::TableRow row; table.next(row); previous_line = row.line) {
    if (row.line <= previous_line || row.fields.empty())
      std::abort();
  }
  const auto from = data[0] & 1 ? kit::TextEncoding::cp950 : kit::TextEncoding::utf8;
  const bool replace = data[0] & 2;
  kit::PreparedText text =
      kit::prepare_text({reinterpret_cast<const char*>(data + 1), size - 1}, from, replace);
  if (text.past_last_line || (!text.unwritable.empty() && !replace))
    return 0;
  if (text.lines > tarnavelo::kMaxLines)
    std::abort();
  auto read = tarnavelo::read_text(text.bytes, "t-input.txt");
  if (!read || (*read)->lines != text.lines)
    std::abort();
  std::string_view bytes = text.bytes;
  for (int y = 0; y < text.lines; ++y) {
    std::size_t end = bytes.find("\r\n");
    std::string_view line = bytes.substr(0, end);
    if (line.size() % 2 != 0 || line.size() > 2 * tarnavelo::kCellsPerLine ||
        std::memcmp((*read)->grid[y], line.data(), line.size()) != 0)
      std::abort();
    bytes.remove_prefix(end + 2);
  }
  return 0;
}
