// Preloaded into the kit by its end-to-end tests: just before the write that would take a file
// whose name ends in ".partial" past TARNAVELO_SIGNAL_PAST bytes (0, its first write, when not
// given), the signal whose number TARNAVELO_SIGNAL_ON_WRITE holds is sent to the kit, as a user's
// kill or Ctrl+C would be at that moment. With "cpu" in its place, the kit spins there until a CPU
// limit set on it ends it.
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string_view>
#include <unistd.h>

namespace {

bool is_partial_file(int descriptor) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
  char target[PATH_MAX];
  ssize_t length = readlink(link, target, sizeof target);
  constexpr std::string_view kEnding = ".partial";
  return length >= static_cast<ssize_t>(kEnding.size()) &&
         std::memcmp(target + length - kEnding.size(), kEnding.data(), kEnding.size()) == 0;
}

void interrupt(const char* what) {
  if (std::strcmp(what, "cpu") == 0) {
    volatile unsigned long spun = 0;
    for (;;)
      spun = spun + 1;
  }
  // To the process, not the thread: the system picks the thread that takes it.
  kill(getpid(), std::atoi(what));
}

} // namespace

extern "C" ssize_t write(int descriptor, const void* bytes, size_t size) {
  using Write = ssize_t (*)(int, const void*, size_t);
  static const Write real_write = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
  static const char* const what = std::getenv("TARNAVELO_SIGNAL_ON_WRITE");
  static const char* const past = std::getenv("TARNAVELO_SIGNAL_PAST");
  static unsigned long long written = 0;
  static bool sent = false;
  if (sent || what == nullptr || !is_partial_file(descriptor))
    return real_write(descriptor, bytes, size);
  if (written + size > (past == nullptr ? 0 : std::strtoull(past, nullptr, 10))) {
    sent = true;
    interrupt(what);
  }
  ssize_t count = real_write(descriptor, bytes, size);
  if (count > 0)
    written += static_cast<unsigned long long>(count);
  return count;
}
