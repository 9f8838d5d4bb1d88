// Preloaded into the kit by its end-to-end tests: the first write to a file whose name ends in
// ".partial" raises the signal whose number TARNAVELO_SIGNAL_ON_WRITE holds, just before the
// bytes go out, as a user's Ctrl+C would at that moment.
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

} // namespace

extern "C" ssize_t write(int descriptor, const void* bytes, size_t size) {
  using Write = ssize_t (*)(int, const void*, size_t);
  static const Write real_write = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
  static bool raised = false;
  if (!raised && is_partial_file(descriptor)) {
    raised = true;
    if (const char* number = std::getenv("TARNAVELO_SIGNAL_ON_WRITE"))
      std::raise(std::atoi(number));
  }
  return real_write(descriptor, bytes, size);
}
