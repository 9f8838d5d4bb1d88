// Preloaded into the kit by its end-to-end tests: fontconfig's start-up crashes, as it does when a
// small memory limit leaves its configuration's reader without memory, so that a test sees the
// kit do without the fonts.
#include <csignal>

// Declared here rather than by <fontconfig/fontconfig.h>, whose declaration a definition may not
// repeat with another type.
extern "C" void* FcInitLoadConfigAndFonts() {
  // Past any handler a sanitizer's runtime put in place: the crash the system itself gives.
  std::signal(SIGSEGV, SIG_DFL);
  std::raise(SIGSEGV);
  return nullptr;
}
