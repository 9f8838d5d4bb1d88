// The kit's files on POSIX systems.
#include "file_system.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit::file_system {

namespace {

// Wraps POSIX calls so that a failure leaves as an Error holding errno, and a zero number means
// success. read_whole and write_new each work on one descriptor and leave through close_keeping
// once it is open, so it is closed on success and failure alike. No call here goes through a
// Report; the caller words the message.
Kind kind_of_mode(mode_t mode) {
  if (S_ISREG(mode))
    return Kind::regular;
  return S_ISDIR(mode) ? Kind::folder : Kind::other;
}

Error last_error() { return {errno}; }

// The caller's last_error() is evaluated before close runs, so close cannot overwrite the errno
// that matters. A failing close counts only when no earlier error came in.
Error close_keeping(int descriptor, Error error) {
  if (::close(descriptor) != 0 && !error)
    error = last_error();
  return error;
}

} // namespace

std::string Error::text() const { return std::strerror(number); }

bool Error::already_exists() const { return number == EEXIST; }

Kind kind_of(const std::string& path, Error& error) {
  struct stat status;
  error = {};
  if (::stat(path.c_str(), &status) == 0)
    return kind_of_mode(status.st_mode);
  // ENOENT is a plain answer and sets no error. Another failure, such as EACCES, also returns
  // missing, so error must be looked at before the kind.
  if (errno != ENOENT)
    error = last_error();
  return Kind::missing;
}

Error read_whole(const std::string& path, std::string& bytes, Kind& kind) {
  // Opening without blocking, so that a FIFO named as an input is refused rather than waited on.
  int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    kind = errno == ENOENT ? Kind::missing : Kind::other;
    return last_error();
  }
  struct stat status;
  // Asking the open descriptor, not the path, ties the kind to the very file that is read, even if
  // the path is renamed meanwhile.
  if (::fstat(descriptor, &status) != 0)
    return close_keeping(descriptor, last_error());
  kind = kind_of_mode(status.st_mode);
  // A folder or device yields no error and leaves bytes untouched, so the caller must check kind
  // too.
  if (kind != Kind::regular)
    return close_keeping(descriptor, {});
  bytes.clear();
  char chunk[1 << 16];
  for (;;) {
    ssize_t count = ::read(descriptor, chunk, sizeof chunk);
    if (count > 0)
      bytes.append(chunk, static_cast<std::size_t>(count));
    else if (count == 0)
      return close_keeping(descriptor, {});
    else if (errno != EINTR)
      return close_keeping(descriptor, last_error());
  }
}

Error write_new(const std::string& path, std::string_view bytes) {
  // O_EXCL fails with EEXIST on an existing file, so the unlink calls below remove only what this
  // call created.
  int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0)
    return last_error();
  while (!bytes.empty()) {
    ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0) {
      // A write that returns 0 sets no errno; EIO stands in so that the result still counts as an
      // error.
      Error error = close_keeping(descriptor, count < 0 ? last_error() : Error{EIO});
      ::unlink(path.c_str());
      return error;
    }
    // write may take only part: if 4 of 10 bytes went out, the loop goes on with the other 6.
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  // Some file systems report a failed write only at close, so the file counts as written only
  // after this.
  Error error = close_keeping(descriptor, {});
  if (error)
    ::unlink(path.c_str());
  return error;
}

Error replace(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? Error{} : last_error();
}

Error remove(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? Error{} : last_error();
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat first, second;
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace kit::file_system
