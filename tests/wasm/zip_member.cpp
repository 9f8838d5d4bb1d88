// Reads one member of a zip archive with the kit's zip reader and says what it found: its size,
// a hash of its bytes and their start, or the reader's failure. Built natively and in WebAssembly,
// so that zip_reader_check.mjs can hold the two answers side by side.
// Usage: zip_member ARCHIVE MEMBER
#include "tables/zip_archive.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: zip_member ARCHIVE MEMBER\n", stderr);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::string archive{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::variant<kit::ZipEntry, kit::ZipProblem> entry = kit::zip_entry(archive, argv[2]);
  if (const kit::ZipProblem* problem = std::get_if<kit::ZipProblem>(&entry)) {
    std::printf("%s\n", kit::zip_problem_text(*problem, argv[2]).c_str());
    return 0;
  }
  kit::ZipMemberReader reader(std::get<kit::ZipEntry>(entry));
  // Small pieces, so that an inflater makes more than a piece holds; each hashed and let go.
  std::uint64_t size = 0;
  std::uint32_t hash = 2166136261u; // FNV-1a
  std::string start;
  std::string piece;
  while (reader.read(piece, 1000)) {
    size += piece.size();
    for (const char byte : piece)
      hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
    start.append(piece, 0, std::min(piece.size(), 40 - start.size()));
    piece.clear();
  }
  if (reader.problem()) {
    std::printf("%s\n", kit::zip_problem_text(*reader.problem(), argv[2]).c_str());
    return 0;
  }
  std::printf("%llu bytes, FNV-1a %08x: %s\n", static_cast<unsigned long long>(size), hash,
              start.c_str());
  return 0;
}
