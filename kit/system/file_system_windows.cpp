// The kit's files on Windows, by wide names: a path is UTF-8 inside the kit.
#include "system/file_system.h"
#include "system/wide_text.h"

#include <algorithm>
#include <csignal>
#include <initializer_list>
#include <optional>
#include <system_error>
#include <windows.h>

namespace kit::file_system {

namespace {

Error last_error() { return {static_cast<int>(GetLastError())}; }

bool is_missing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

Kind kind_of_attributes(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
    return Kind::link;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    return Kind::folder;
  return (attributes & FILE_ATTRIBUTE_DEVICE) ? Kind::other : Kind::regular;
}

HANDLE handle_of(File file) { return reinterpret_cast<HANDLE>(file.handle); }

Error close_keeping(HANDLE handle, Error error) {
  if (!CloseHandle(handle) && !error)
    error = last_error();
  return error;
}

// The partial file, for the console's handler, which runs on a thread of its own: its wide name
// while it exists and is not in its place.
SRWLOCK partial_lock = SRWLOCK_INIT;
std::wstring partial_name;

class PartialHeld {
public:
  PartialHeld() { AcquireSRWLockExclusive(&partial_lock); }
  ~PartialHeld() { ReleaseSRWLockExclusive(&partial_lock); }
  PartialHeld(const PartialHeld&) = delete;
  PartialHeld& operator=(const PartialHeld&) = delete;
};

void forget_partial(const std::wstring& name) {
  PartialHeld held;
  if (name == partial_name)
    partial_name.clear();
}

// The file was opened with FILE_SHARE_DELETE, so it goes even while the kit still writes it.
// The next handler, the system's, then ends the process.
BOOL WINAPI on_console_event(DWORD) {
  PartialHeld held;
  if (!partial_name.empty())
    DeleteFileW(partial_name.c_str());
  partial_name.clear();
  return FALSE;
}

// The C runtime's abort and termination, which on Windows only the process itself raises, on the
// thread that raised them: that thread may be the one that holds the lock, and then the partial
// file is left rather than the kit stopped for good.
void on_runtime_signal(int number) {
  if (TryAcquireSRWLockExclusive(&partial_lock)) {
    if (!partial_name.empty())
      DeleteFileW(partial_name.c_str());
    partial_name.clear();
    ReleaseSRWLockExclusive(&partial_lock);
  }
  std::signal(number, SIG_DFL);
  std::raise(number);
}

} // namespace

std::string Error::text() const { return std::system_category().message(number); }

bool Error::already_exists() const {
  return number == ERROR_FILE_EXISTS || number == ERROR_ALREADY_EXISTS;
}

bool Error::folder_missing() const {
  return is_missing(static_cast<DWORD>(number)) || number == ERROR_DIRECTORY;
}

bool Error::denied() const {
  return number == ERROR_ACCESS_DENIED || number == ERROR_WRITE_PROTECT;
}

// Whether the name opens a device, as NUL and CON do in every folder, whatever the attributes
// the system gives them; the console opens only for reading or writing.
bool is_device(const std::wstring& name) {
  for (DWORD access : {DWORD{0}, DWORD{GENERIC_WRITE}}) {
    HANDLE handle =
        CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      bool device = GetFileType(handle) != FILE_TYPE_DISK;
      CloseHandle(handle);
      return device;
    }
  }
  return false;
}

Kind kind_of(const std::string& path, Error& error) {
  error = {};
  std::wstring name = wide_of(path);
  DWORD attributes = GetFileAttributesW(name.c_str());
  DWORD failure = attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : 0;
  Kind kind = failure == 0 ? kind_of_attributes(attributes) : Kind::missing;
  if ((kind == Kind::regular || kind == Kind::missing) && is_device(name))
    return Kind::other;
  if (failure != 0 && !is_missing(failure))
    error = {static_cast<int>(failure)};
  return kind;
}

Error open_to_read(const std::string& path, File& file, Kind& kind) {
  std::wstring name = wide_of(path);
  DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    kind = is_missing(GetLastError()) ? Kind::missing : Kind::other;
    return last_error();
  }
  kind = kind_of_attributes(attributes);
  if (kind != Kind::regular)
    return {};
  HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return last_error();
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    kind = Kind::other;
    return close_keeping(handle, {});
  }
  file.handle = reinterpret_cast<std::intptr_t>(handle);
  return {};
}

Error read_some(File file, char* into, std::size_t size, std::size_t& count) {
  DWORD read = 0;
  if (!ReadFile(handle_of(file), into, static_cast<DWORD>(std::min<std::size_t>(size, 1 << 20)),
                &read, nullptr))
    return last_error();
  count = read;
  return {};
}

void close(File file) { CloseHandle(handle_of(file)); }

Error create_new(const std::string& path, File& file) {
  std::wstring name = wide_of(path);
  PartialHeld held;
  HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return last_error();
  partial_name = name;
  file.handle = reinterpret_cast<std::intptr_t>(handle);
  return {};
}

namespace {

// Writes every byte, from `offset` where there is one, else at the file's pointer.
Error write_every_byte(File file, std::optional<std::uint64_t> offset, std::string_view bytes) {
  while (!bytes.empty()) {
    OVERLAPPED at = {};
    if (offset) {
      at.Offset = static_cast<DWORD>(*offset);
      at.OffsetHigh = static_cast<DWORD>(*offset >> 32);
    }
    DWORD part = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    DWORD count = 0;
    if (!WriteFile(handle_of(file), bytes.data(), part, &count, offset ? &at : nullptr))
      return last_error();
    if (count == 0)
      return {ERROR_WRITE_FAULT};
    bytes.remove_prefix(count);
    if (offset)
      *offset += count;
  }
  return {};
}

} // namespace

Error write_all(File file, std::string_view bytes) {
  return write_every_byte(file, std::nullopt, bytes);
}

// A write at an offset moves the file's pointer; the pointer is put back at the end, where the
// next write_all goes.
Error write_all_at(File file, std::uint64_t offset, std::string_view bytes) {
  if (Error error = write_every_byte(file, offset, bytes))
    return error;
  LARGE_INTEGER none = {};
  if (!SetFilePointerEx(handle_of(file), none, nullptr, FILE_END))
    return last_error();
  return {};
}

// Windows writes a file's bytes to the disk on its own; FlushFileBuffers waits for them.
void start_writeback(File, std::uint64_t, std::uint64_t) {}

Error sync_and_close(File file) {
  return close_keeping(handle_of(file), FlushFileBuffers(handle_of(file)) ? Error{} : last_error());
}

void abandon(File file, const std::string& path) {
  CloseHandle(handle_of(file));
  remove(path);
}

// MoveFileExW gives the file that stood at `to` no say in the new one's attributes; a read-only
// file there refuses to be replaced. It returns once the move is on the disk.
Error replace(const std::string& from, const std::string& to) {
  std::wstring name = wide_of(from);
  PartialHeld held;
  if (!MoveFileExW(name.c_str(), wide_of(to).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return last_error();
  if (name == partial_name)
    partial_name.clear();
  return {};
}

Error remove(const std::string& path) {
  std::wstring name = wide_of(path);
  if (!DeleteFileW(name.c_str()))
    return last_error();
  forget_partial(name);
  return {};
}

bool same_file(const std::string& a, const std::string& b) {
  auto identity = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE handle = CreateFileW(wide_of(path).c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
      return false;
    bool known = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    return known;
  };
  BY_HANDLE_FILE_INFORMATION first, second;
  return identity(a, first) && identity(b, second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

void remove_partial_file() {
  PartialHeld held;
  if (!partial_name.empty())
    DeleteFileW(partial_name.c_str());
  partial_name.clear();
}

void remove_partial_file_on_signals() {
  SetConsoleCtrlHandler(on_console_event, TRUE);
  for (int number : {SIGABRT, SIGTERM})
    std::signal(number, on_runtime_signal);
}

} // namespace kit::file_system
