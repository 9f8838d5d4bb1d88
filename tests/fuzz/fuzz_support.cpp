/*
 * One temporary folder, made on first use, serves the whole process: a ScratchFolder enters it and
 * later steps back out, and files written by relative name meanwhile land there.
 */
#include "fuzz_support.h"

#include "text/utf8.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const std::string& scratch_path() {
  static const std::string path = [] {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/tarnavelo-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
      std::abort();
    return std::string(pattern);
  }();
  return path;
}

} // namespace

// An open descriptor leads back without needing a path.
ScratchFolder::ScratchFolder() : previous_(open(".", O_RDONLY | O_DIRECTORY)) {
  if (previous_ < 0 || chdir(scratch_path().c_str()) != 0)
    std::abort();
}

ScratchFolder::~ScratchFolder() {
  if (fchdir(previous_) != 0)
    std::abort();
  close(previous_);
}

void write_input_file(const char* name, std::string_view bytes) {
  // "wb" empties a file left by an earlier input, so no old tail survives.
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr)
    std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

void check_page_text(std::string_view page) {
  for (std::size_t at = 0; at < page.size();) {
    kit::utf8::Decoded decoded = kit::utf8::decode(page, at);
    if (!decoded.valid ||
        (decoded.code_point < 0x20 && decoded.code_point != '\n' && decoded.code_point != '\t'))
      std::abort();
    at += decoded.length;
  }
}
