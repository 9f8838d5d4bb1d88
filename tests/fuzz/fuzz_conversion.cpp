// The whole conversion in-process: any bytes split into a dictionary and a text, through the
// dictionary loader, the text reader and the page. The first byte chooses whether a complete,
// valid dictionary follows the fuzzed one, so that runs also get past the loader; the next two
// give the length of the fuzzed dictionary.
#include "fuzz_support.h"
#include "records.h"
#include "tarnavelo.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

// A dictionary of every section at its full line count, over a small alphabet.
std::string valid_dictionary() {
  std::string out;
  for (int j = 0; j < tarnavelo::kCharacterRows; ++j) {
    for (int i = 0; i < tarnavelo::kFieldsPerRow; ++i) {
      int k = j * tarnavelo::kFieldsPerRow + i;
      out += static_cast<char>(0xA4 + k % 3);
      out += static_cast<char>(0x40 + k % 7);
    }
    out += "\r\n";
  }
  const char* syllables[] = {"ngai2   ", "ho3     ", "hak7    "};
  for (int j = 0; j < tarnavelo::kSyllableRows; ++j) {
    for (int i = 0; i < tarnavelo::kFieldsPerRow; ++i)
      out += syllables[(j + i) % 3];
    out += "\r\n";
  }
  for (int j = 0; j < tarnavelo::kSyllableRows; ++j) {
    for (int i = 0; i < tarnavelo::kFieldsPerRow; ++i)
      out += "  2";
    out += "\r\n";
  }
  return out + "     0\r\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScratchFolder folder;
  if (size < 3)
    return 0;
  static const std::string filler = valid_dictionary();
  const bool complete = data[0] & 1;
  std::size_t dictionary_size = std::min<std::size_t>(data[1] | data[2] << 8, size - 3);
  const char* bytes = reinterpret_cast<const char*>(data + 3);
  std::string dictionary(bytes, dictionary_size);
  if (complete)
    dictionary += filler;
  write_input_file("t-grid1.dat", dictionary);
  write_input_file("t-input.txt", {bytes + dictionary_size, size - 3 - dictionary_size});

  auto run = std::make_unique<tarnavelo::Conversion>();
  records::reset_layer();
  records::run_catching_end([&] { tarnavelo::convert(*run); });
  return 0;
}
