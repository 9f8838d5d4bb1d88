/*
 * Gives each test a new temporary directory as its working directory and a reset record layer,
 * then undoes both, so relative names given to write_file and read_file resolve inside that
 * directory.
 */
#include "layer_test.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

void LayerTest::SetUp() {
  previous_folder_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "tarnavelo-test-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so it needs the string's writable buffer.
  folder_ = mkdtemp(pattern.data());
  std::filesystem::current_path(folder_);
  records::reset_layer();
}

void LayerTest::TearDown() {
  records::reset_layer();
  std::filesystem::current_path(previous_folder_);
  std::filesystem::remove_all(folder_);
}

void LayerTest::write_file(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

std::string LayerTest::read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string LayerTest::crlf(const std::string& text) {
  std::string out;
  for (char byte : text) {
    if (byte == '\n')
      out += '\r';
    out += byte;
  }
  return out;
}
