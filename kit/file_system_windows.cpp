// The kit's files on Windows, by wide names: a path is UTF-8 inside the kit.
#include "file_system.h"
#include "wide_text.h"

#include <algorithm>
#include <system_error>
#include <windows.h>

namespace kit::file_system {

namespace {

// Wraps Win32 calls so that a failure leaves as an Error holding the GetLastError code, with zero
// for success. Paths are turned into wide names by wide_of just before they reach the system.
// read_whole and write_new each work on one handle, and once it is open they leave through
// close_keeping, which closes it and keeps the earliest error.
Error last_error() { return {static_cast<int>(GetLastError())}; }

bool is_missing(DWORD error) {
  // The second code comes when a folder along the path does not exist, which counts as missing
  // just as an absent file does.
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

Kind kind_of_attributes(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    return Kind::folder;
  return (attributes & FILE_ATTRIBUTE_DEVICE) ? Kind::other : Kind::regular;
}

Error close_keeping(HANDLE handle, Error error) {
  // CloseHandle's own failure is taken only when no earlier error was passed in, so the cause of a
  // failed read or write is not replaced.
  if (!CloseHandle(handle) && !error)
    error = last_error();
  return error;
}

} // namespace

std::string Error::text() const { return std::system_category().message(number); }

bool Error::already_exists() const {
  return number == ERROR_FILE_EXISTS || number == ERROR_ALREADY_EXISTS;
}

Kind kind_of(const std::string& path, Error& error) {
  error = {};
  DWORD attributes = GetFileAttributesW(wide_of(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES)
    return kind_of_attributes(attributes);
  if (!is_missing(GetLastError()))
    error = last_error();
  return Kind::missing;
}

Error read_whole(const std::string& path, std::string& bytes, Kind& kind) {
  std::wstring name = wide_of(path);
  DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    kind = is_missing(GetLastError()) ? Kind::missing : Kind::other;
    return last_error();
  }
  kind = kind_of_attributes(attributes);
  // No error is returned for a folder or device, and bytes stay as they were; the caller learns of
  // the refusal from kind alone.
  if (kind != Kind::regular)
    return {};
  // Others may keep the file open for reading and writing, but without FILE_SHARE_DELETE it cannot
  // be deleted or renamed while it is read.
  HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return last_error();
  // The attributes were asked by name; the type of the opened handle has the last word, and turns
  // away a pipe or console.
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    kind = Kind::other;
    return close_keeping(handle, {});
  }
  bytes.clear();
  char chunk[1 << 16];
  for (;;) {
    DWORD count = 0;
    if (!ReadFile(handle, chunk, sizeof chunk, &count, nullptr))
      return close_keeping(handle, last_error());
    // For a file on disk, a successful read of zero bytes is the end of the file.
    if (count == 0)
      return close_keeping(handle, {});
    bytes.append(chunk, count);
  }
}

Error write_new(const std::string& path, std::string_view bytes) {
  // CREATE_NEW fails when the file exists, so the deletions below touch only a file made here. The
  // share mode of 0 keeps others from opening it until the handle is closed.
  HANDLE handle = CreateFileW(wide_of(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return last_error();
  while (!bytes.empty()) {
    // WriteFile takes a 32-bit length, so a large input goes out in parts of at most 1048576
    // bytes: 3000000 bytes go as 1048576, 1048576 and 902848.
    DWORD part = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    DWORD count = 0;
    if (!WriteFile(handle, bytes.data(), part, &count, nullptr) || count == 0) {
      // The handle must be closed before DeleteFileW, which would fail on a file still open
      // without delete sharing.
      Error error = close_keeping(handle, last_error());
      DeleteFileW(wide_of(path).c_str());
      return error;
    }
    bytes.remove_prefix(count);
  }
  Error error = close_keeping(handle, {});
  if (error)
    DeleteFileW(wide_of(path).c_str());
  return error;
}

Error replace(const std::string& from, const std::string& to) {
  // Without this flag the move fails when the target exists. Copying is not allowed for either, so
  // a move to another volume fails.
  return MoveFileExW(wide_of(from).c_str(), wide_of(to).c_str(), MOVEFILE_REPLACE_EXISTING)
             ? Error{}
             : last_error();
}

Error remove(const std::string& path) {
  return DeleteFileW(wide_of(path).c_str()) ? Error{} : last_error();
}

bool same_file(const std::string& a, const std::string& b) {
  auto identity = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    // An access of 0 asks for metadata only, so a file that others hold open can still be
    // identified. Backup semantics are what let a folder be opened as well.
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
  // The volume's serial number and both halves of the file index must agree; a path that cannot be
  // opened makes the answer false.
  return identity(a, first) && identity(b, second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

} // namespace kit::file_system
