// A floor's read of an input: the whole file into memory, with nothing done with it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

inline bool read_whole(const char* name) {
  int file = open(name, O_RDONLY);
  struct stat status;
  if (file < 0 || fstat(file, &status) != 0)
    return false;
  std::vector<char> bytes(static_cast<std::size_t>(status.st_size));
  std::size_t done = 0;
  for (ssize_t count;
       done < bytes.size() && (count = read(file, bytes.data() + done, bytes.size() - done)) > 0;)
    done += static_cast<std::size_t>(count);
  return close(file) == 0 && done == bytes.size();
}
