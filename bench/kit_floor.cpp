// The least a run of the kit's ruby can cost: read the inputs whole, and write a page of the
// given number of bytes from memory into a new file, put it on the disk and rename it over the
// page, then put the folder on the disk, as every output of the kit is written. Nothing else.
//
//   kit_floor PAGE_BYTES PAGE INPUT...     (PAGE in the folder it is run in)
#include "read_whole.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3)
    return 2;
  std::size_t left = std::strtoull(argv[1], nullptr, 10);
  for (int i = 3; i < argc; ++i) {
    if (!read_whole(argv[i]))
      return 1;
  }
  const std::string page = argv[2];
  const std::string partial = page + ".partial";
  // The kit writes its page in pieces of this size.
  static char piece[1 << 16];
  int out = open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (out < 0)
    return 1;
  // A failed run leaves no partial page, which would refuse the next.
  auto failed = [&] {
    unlink(partial.c_str());
    return 1;
  };
  while (left > 0) {
    const std::size_t size = left < sizeof piece ? left : sizeof piece;
    if (write(out, piece, size) != static_cast<ssize_t>(size))
      return failed();
    left -= size;
  }
  if (fsync(out) != 0 || close(out) != 0 || std::rename(partial.c_str(), page.c_str()) != 0)
    return failed();
  // The folder's entry of the renamed page, on the disk too.
  int folder = open(".", O_RDONLY | O_DIRECTORY);
  if (folder < 0 || fsync(folder) != 0)
    return 1;
  return close(folder) == 0 ? 0 : 1;
}
