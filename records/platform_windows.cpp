// The record layer's platform part on Windows: Win32 file handles, the C runtime's signals, and
// the console's interrupt and close events, delivered on a thread of their own.
#include "platform.h"

#include <windows.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <initializer_list>

namespace records::platform {

namespace {

HANDLE as_windows(Handle handle) { return reinterpret_cast<HANDLE>(handle); }
Handle as_handle(HANDLE handle) { return reinterpret_cast<Handle>(handle); }

// ReadFile and WriteFile take a 32-bit count; a larger transfer is simply a partial one.
DWORD transfer_size(std::size_t size) {
  return static_cast<DWORD>(size > 0x40000000 ? 0x40000000 : size);
}

// The C runtime's error numbers, whose texts the diagnostics show, for the system's errors.
int error_number(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_OPERATION_ABORTED:
      return EINTR;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
  }
  return EIO;
}

bool is_directory(const char* name) {
  DWORD attributes = GetFileAttributesA(name);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::int64_t move_to(Handle handle, std::int64_t distance, DWORD method) {
  LARGE_INTEGER to, now;
  to.QuadPart = distance;
  if (!SetFilePointerEx(as_windows(handle), to, &now, method) ||
      GetFileType(as_windows(handle)) != FILE_TYPE_DISK)
    return -1;
  return now.QuadPart;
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

// The console delivers its events on a thread of its own: the program's thread is stopped
// while the layer decides, and a read or write it is blocked in is broken off when the layer
// leaves the signal for it to act on.
void decide_with_program_stopped(Signal signal) {
  SuspendThread(program_thread);
  CONTEXT context;
  context.ContextFlags = CONTEXT_CONTROL;
  GetThreadContext(program_thread, &context); // returns once the thread is really suspended
  installed_handler(signal, true);
  ResumeThread(program_thread);
  CancelSynchronousIo(program_thread);
}

void __cdecl on_interrupt(int) {
  std::signal(SIGINT, on_interrupt);
  decide_with_program_stopped(Signal::interrupt);
}

// Ctrl+Break, and the console closed or the session ending, end the run as a termination
// request does. Ctrl+C is left to the runtime, which raises SIGINT. Once the handler of a close
// returns, the system ends the process, so it waits for the program's thread to end the run at
// the end of its record; the system allows it a few seconds.
BOOL WINAPI on_console_event(DWORD event) {
  if (event == CTRL_C_EVENT)
    return FALSE;
  decide_with_program_stopped(Signal::terminate);
  if (event != CTRL_BREAK_EVENT)
    Sleep(INFINITE);
  return TRUE;
}

} // namespace

int open_file(const char* name, OpenMode mode, Handle& handle) {
  handle = kNoHandle;
  if (is_directory(name))
    return EISDIR;
  DWORD access = mode == OpenMode::update  ? GENERIC_READ | GENERIC_WRITE
                 : mode == OpenMode::write ? GENERIC_WRITE
                                           : GENERIC_READ;
  DWORD disposition =
      mode == OpenMode::write || mode == OpenMode::read_or_create ? OPEN_ALWAYS : OPEN_EXISTING;
  HANDLE opened = CreateFileA(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE)
    return error_number(GetLastError());
  handle = as_handle(opened);
  return 0;
}

// The whole file, from its first byte to the largest offset there is.
int lock_file(Handle handle) {
  OVERLAPPED from_start = {};
  return LockFileEx(as_windows(handle), LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &from_start)
             ? 0
             : error_number(GetLastError());
}

// A lock is given back before the handle is closed: the system lets go of the locks of a closed
// handle only when it comes to it, and a run waiting for the file would wait as long.
int close_file(Handle handle) {
  OVERLAPPED from_start = {};
  UnlockFileEx(as_windows(handle), 0, MAXDWORD, MAXDWORD, &from_start);
  return CloseHandle(as_windows(handle)) ? 0 : error_number(GetLastError());
}

int truncate_file(Handle handle, std::int64_t length) {
  std::int64_t position = move_to(handle, 0, FILE_CURRENT);
  if (position < 0 || move_to(handle, length, FILE_BEGIN) < 0)
    return EIO;
  int error = SetEndOfFile(as_windows(handle)) ? 0 : error_number(GetLastError());
  move_to(handle, position, FILE_BEGIN);
  return error;
}

void open_missing_standard_handles() {
  for (DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    HANDLE current = GetStdHandle(which);
    if (current == nullptr || current == INVALID_HANDLE_VALUE) {
      HANDLE null_device =
          CreateFileA("NUL", which == STD_INPUT_HANDLE ? GENERIC_READ : GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
      if (null_device != INVALID_HANDLE_VALUE)
        SetStdHandle(which, null_device);
    }
  }
}

Handle standard_input() { return as_handle(GetStdHandle(STD_INPUT_HANDLE)); }
Handle standard_output() { return as_handle(GetStdHandle(STD_OUTPUT_HANDLE)); }
Handle standard_error() { return as_handle(GetStdHandle(STD_ERROR_HANDLE)); }

std::int64_t read_file(Handle handle, char* bytes, std::size_t size, int& error) {
  DWORD count = 0;
  if (ReadFile(as_windows(handle), bytes, transfer_size(size), &count, nullptr))
    return count;
  DWORD failure = GetLastError();
  if (failure == ERROR_BROKEN_PIPE || failure == ERROR_HANDLE_EOF)
    return 0; // the writing end of a pipe was closed: the end of the data
  error = error_number(failure);
  return -1;
}

std::int64_t write_file(Handle handle, const char* bytes, std::size_t size, int& error) {
  DWORD count = 0;
  if (WriteFile(as_windows(handle), bytes, transfer_size(size), &count, nullptr))
    return count;
  error = error_number(GetLastError());
  return -1;
}

std::int64_t seek_to(Handle handle, std::int64_t position) {
  return move_to(handle, position, FILE_BEGIN);
}

std::int64_t seek_to_end(Handle handle) { return move_to(handle, 0, FILE_END); }

std::int64_t position_of(Handle handle) { return move_to(handle, 0, FILE_CURRENT); }

bool is_terminal(Handle handle) { return GetFileType(as_windows(handle)) == FILE_TYPE_CHAR; }

bool standard_streams_are_text() { return true; }

void install_signal_handlers(SignalHandler handler) {
  installed_handler = handler;
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &program_thread, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  std::signal(SIGFPE, on_fault_or_abort);
  std::signal(SIGABRT, on_fault_or_abort);
  if (std::signal(SIGINT, on_interrupt) == SIG_IGN)
    std::signal(SIGINT, SIG_IGN);
  std::signal(SIGTERM, on_termination);
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

void abort_process() {
  std::signal(SIGABRT, SIG_DFL);
  std::abort();
}

// Also from the console's interrupt thread, with the program's thread stopped: the process
// ends without running anything more of the runtime.
void exit_process(int status) {
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
  std::_Exit(status);
}

} // namespace records::platform
