// The least any run can cost: read the dictionary and the text, and write a file of the page's
// bytes (taken from a page made beforehand), with nothing in between.
//
//   io_floor PAGE     (in the folder of t-grid1.dat and t-input.txt; writes t-output.htm)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

std::vector<char> read_whole(const char* name) {
  std::vector<char> bytes;
  int file = open(name, O_RDONLY);
  struct stat status;
  if (file < 0 || fstat(file, &status) != 0)
    return bytes;
  bytes.resize(static_cast<std::size_t>(status.st_size));
  std::size_t done = 0;
  for (ssize_t count;
       done < bytes.size() && (count = read(file, bytes.data() + done, bytes.size() - done)) > 0;)
    done += static_cast<std::size_t>(count);
  bytes.resize(done);
  close(file);
  return bytes;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2)
    return 2;
  read_whole("t-grid1.dat");
  read_whole("t-input.txt");
  std::vector<char> page = read_whole(argv[1]);
  // Written over and cut to length, as the program leaves an older page.
  int out = open("t-output.htm", O_WRONLY | O_CREAT, 0666);
  if (out < 0)
    return 1;
  for (std::size_t done = 0; done < page.size();) {
    ssize_t count = write(out, page.data() + done, page.size() - done);
    if (count <= 0)
      return 1;
    done += static_cast<std::size_t>(count);
  }
  if (ftruncate(out, static_cast<off_t>(page.size())) != 0)
    return 1;
  return close(out) == 0 ? 0 : 1;
}
