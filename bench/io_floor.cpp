// The least any run can cost: read the dictionary and the text whole, and write a page of the
// given number of bytes from memory, in the program's chunk size, over the older page, cut back
// to its length. Nothing else: not even the reference page is read.
//
//   io_floor PAGE_BYTES     (in the folder of t-grid1.dat and t-input.txt; writes t-output.htm)
#include "read_whole.h"
#include "records.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2)
    return 2;
  const std::size_t page_bytes = std::strtoull(argv[1], nullptr, 10);
  if (!read_whole("t-grid1.dat") || !read_whole("t-input.txt"))
    return 1;
  static char chunk[records::kUnitBufferSize];
  int out = open("t-output.htm", O_WRONLY | O_CREAT, 0666);
  if (out < 0)
    return 1;
  for (std::size_t done = 0; done < page_bytes;) {
    std::size_t part = std::min(sizeof chunk, page_bytes - done);
    ssize_t count = write(out, chunk, part);
    if (count <= 0)
      return 1;
    done += static_cast<std::size_t>(count);
  }
  if (ftruncate(out, static_cast<off_t>(page_bytes)) != 0)
    return 1;
  return close(out) == 0 ? 0 : 1;
}
