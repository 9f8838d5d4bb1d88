#include "platform.h"

#include <windows.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <io.h>
#include <sys/stat.h>

namespace records::platform {

namespace {

int open_flags(OpenMode mode) {
  switch (mode) {
    case OpenMode::update:
      return _O_RDWR;
    case OpenMode::read:
      return _O_RDONLY;
    case OpenMode::write:
      return _O_WRONLY | _O_CREAT;
  }
  return _O_RDONLY;
}

bool is_directory(const char* name) {
  DWORD attributes = GetFileAttributesA(name);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

SignalHandler installed_handler = nullptr;
HANDLE program_thread = nullptr;

void __cdecl on_fault_or_abort(int number) {
  std::signal(number, on_fault_or_abort);
  installed_handler(number == SIGFPE ? Signal::floating_point : Signal::abort, number == SIGABRT);
}

void __cdecl on_termination(int) {
  std::signal(SIGTERM, on_termination);
  installed_handler(Signal::terminate, true);
}

// The console delivers an interrupt on a thread of its own: the program's thread is stopped
// while the layer decides, and a read or write it is blocked in is broken off when the layer
// leaves the interrupt for it to act on.
void __cdecl on_interrupt(int) {
  std::signal(SIGINT, on_interrupt);
  SuspendThread(program_thread);
  CONTEXT context;
  context.ContextFlags = CONTEXT_CONTROL;
  GetThreadContext(program_thread, &context); // returns once the thread is really suspended
  installed_handler(Signal::interrupt, true);
  ResumeThread(program_thread);
  CancelSynchronousIo(program_thread);
}

int error_of_failed_call() { return GetLastError() == ERROR_OPERATION_ABORTED ? EINTR : errno; }

} // namespace

int open_file(const char* name, OpenMode mode, Handle& handle) {
  if (is_directory(name)) {
    handle = kNoHandle;
    return EISDIR;
  }
  handle = _open(name, open_flags(mode) | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  return handle < 0 ? errno : 0;
}

int close_file(Handle handle) { return _close(handle) == 0 ? 0 : errno; }

int truncate_file(Handle handle, std::int64_t length) { return _chsize_s(handle, length); }

void open_missing_standard_handles() {
  for (Handle handle : {0, 1, 2}) {
    if (_get_osfhandle(handle) == -1) {
      int opened = _open("NUL", handle == 0 ? _O_RDONLY : _O_WRONLY);
      if (opened >= 0 && opened != handle) {
        _dup2(opened, handle);
        _close(opened);
      }
    }
  }
}

Handle standard_input() { return 0; }
Handle standard_output() { return 1; }
Handle standard_error() { return 2; }

std::int64_t read_file(Handle handle, char* bytes, std::size_t size, int& error) {
  int count = _read(handle, bytes, static_cast<unsigned>(size > 0x40000000 ? 0x40000000 : size));
  if (count < 0)
    error = error_of_failed_call();
  return count;
}

std::int64_t write_file(Handle handle, const char* bytes, std::size_t size, int& error) {
  int count = _write(handle, bytes, static_cast<unsigned>(size > 0x40000000 ? 0x40000000 : size));
  if (count < 0)
    error = error_of_failed_call();
  return count;
}

std::int64_t seek_to(Handle handle, std::int64_t position) {
  return _lseeki64(handle, position, SEEK_SET);
}

std::int64_t seek_to_end(Handle handle) { return _lseeki64(handle, 0, SEEK_END); }

std::int64_t position_of(Handle handle) { return _lseeki64(handle, 0, SEEK_CUR); }

bool is_terminal(Handle handle) { return _isatty(handle) != 0; }

bool is_interrupted(int error) { return error == EINTR; }

const char* error_text(int error) { return std::strerror(error); }

int name_too_long_error() { return ENAMETOOLONG; }

int input_output_error() { return EIO; }

void install_signal_handlers(SignalHandler handler) {
  installed_handler = handler;
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &program_thread, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  std::signal(SIGFPE, on_fault_or_abort);
  std::signal(SIGABRT, on_fault_or_abort);
  if (std::signal(SIGINT, on_interrupt) == SIG_IGN)
    std::signal(SIGINT, SIG_IGN);
  std::signal(SIGTERM, on_termination);
}

void abort_process() {
  std::signal(SIGABRT, SIG_DFL);
  std::abort();
}

void exit_process(int status) { _exit(status); }

} // namespace records::platform
