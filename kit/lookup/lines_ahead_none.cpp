// The lines as they are taken, made on no thread of their own: mingw-w64's win32 runtime, which
// the Windows build is made with, has no std::thread.
#include "lookup/lines_ahead.h"

namespace kit {

std::unique_ptr<AnnotatedLines> lines_ahead(std::unique_ptr<AnnotatedLines> lines) { return lines; }

} // namespace kit
