// Any bytes as a file read with each of the program's input layouts, the end of the file fatal,
// reported or keeping the last line, into separate items or one array item, until the file ends
// or the run does; from a file, or from the bytes in memory.
#include "fuzz_support.h"
#include "records.h"
#include "tarnavelo_layouts.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace {

constexpr int kUnit = 1;
constexpr int kMaxRecords = 20000;

struct Row {
  std::array<char, 8 * 50> bytes{};
  std::array<std::int32_t, 20> integers{};
  std::array<records::Item, 50> items{};

  // `count` items of `width` bytes, or integers when `width` is 0; or one array item of them.
  std::span<const records::Item> prepare(std::size_t count, std::size_t width, bool as_array) {
    if (as_array) {
      items[0] = width == 0 ? records::Item::numbers(integers.data(), count)
                            : records::Item::characters(bytes.data(), width, count);
      return std::span(items).first(1);
    }
    for (std::size_t i = 0; i < count; ++i)
      items[i] = width == 0 ? records::Item::number(integers[i])
                            : records::Item::characters(&bytes[i * width], width);
    return std::span(items).first(count);
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScratchFolder folder;
  if (size == 0)
    return 0;
  const std::uint8_t control = data[0];
  const std::string_view bytes = {reinterpret_cast<const char*>(data + 1), size - 1};
  const bool from_memory = control / 30 % 2 == 1;
  if (!from_memory)
    write_input_file("input", bytes);
  records::reset_layer();

  struct Choice {
    const records::Layout* layout;
    std::size_t count, width;
  };
  const Choice choices[] = {{&tarnavelo::layouts::text_line, 50, 2},
                            {&tarnavelo::layouts::dictionary_row, 20, 2},
                            {&tarnavelo::layouts::dictionary_row, 20, 8},
                            {&tarnavelo::layouts::count_row, 20, 0},
                            {&tarnavelo::layouts::trailer, 1, 0}};
  const records::AtEnd endings[] = {records::AtEnd::fatal, records::AtEnd::report,
                                    records::AtEnd::keep_last_line};
  const Choice& choice = choices[control % 5];
  const records::AtEnd at_end = endings[(control / 5) % 3];
  const bool as_array = control / 15 % 2 == 1;
  Row row;
  records::run_catching_end([&] {
    if (from_memory)
      records::open_unit_over_bytes(kUnit, "input", bytes);
    else
      records::open_unit(kUnit, "input");
    for (int record = 0; record < kMaxRecords; ++record) {
      auto items = row.prepare(choice.count, choice.width, as_array);
      if (records::read_fixed(kUnit, *choice.layout, items, at_end) == records::kEndOfFile &&
          at_end != records::AtEnd::fatal)
        break;
    }
    records::close_unit(kUnit);
  });
  return 0;
}
