// Preloaded into the program by its end-to-end tests, so that a test picks the point of the
// page at which a signal comes: just before the write that would take what the program has
// written to the file named TARNAVELO_PAUSE_NAME past TARNAVELO_PAUSE_AT bytes, it writes a
// byte to descriptor TARNAVELO_PAUSE_FD and waits until a signal has been handled; then the
// write goes ahead. The test sends or types the signal when that byte arrives, so the signal
// comes from outside as a user's does (a kill, or Ctrl+C, Ctrl+\ or a hang-up on a terminal),
// with the code and sender the program tells faults from signals by, while the program is
// inside its write of the page. No write reaches past the end of the page: there, the run goes
// on to its end untouched. With TARNAVELO_PAUSE_RESUME_FD, the wait ends instead when that
// descriptor gives a byte or its end, and the run goes on as it would have: a test holds the
// run there, inside its page, while it starts another.
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

using Write = ssize_t (*)(int, const void*, size_t);

Write real_write() {
  static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
  return real;
}

bool is_named_file(int descriptor, const char* name) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
  char target[PATH_MAX];
  ssize_t length = readlink(link, target, sizeof target);
  size_t name_length = std::strlen(name);
  return length > static_cast<ssize_t>(name_length) && target[length - name_length - 1] == '/' &&
         std::memcmp(target + length - name_length, name, name_length) == 0;
}

// Every signal is held back from the notice to the wait: one that came in between would be
// handled before the wait began, and the wait would never end.
void wait_for_a_signal(int notice) {
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  const char byte = 'p';
  real_write()(notice, &byte, 1);
  close(notice);
  sigsuspend(&before);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void wait_for_the_test(int notice, int resume) {
  const char byte = 'p';
  real_write()(notice, &byte, 1);
  close(notice);
  char given;
  while (read(resume, &given, 1) < 0 && errno == EINTR) {
  }
  close(resume);
}

} // namespace

extern "C" ssize_t write(int descriptor, const void* bytes, size_t size) {
  static const char* const name = std::getenv("TARNAVELO_PAUSE_NAME");
  static const char* const at = std::getenv("TARNAVELO_PAUSE_AT");
  static const char* const notice = std::getenv("TARNAVELO_PAUSE_FD");
  static const char* const resume = std::getenv("TARNAVELO_PAUSE_RESUME_FD");
  static unsigned long long written = 0;
  static bool paused = false;
  if (paused || name == nullptr || at == nullptr || notice == nullptr ||
      !is_named_file(descriptor, name))
    return real_write()(descriptor, bytes, size);
  if (written + size > std::strtoull(at, nullptr, 10)) {
    paused = true;
    if (resume != nullptr)
      wait_for_the_test(std::atoi(notice), std::atoi(resume));
    else
      wait_for_a_signal(std::atoi(notice));
  }
  ssize_t count = real_write()(descriptor, bytes, size);
  if (count > 0)
    written += static_cast<unsigned long long>(count);
  return count;
}
