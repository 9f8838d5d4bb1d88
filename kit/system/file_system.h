// The operating system's part of the kit's files: a file read and a file written anew, by
// the path exactly as the user gave it (UTF-8; wide names on Windows), with the platform's own
// calls, so that every failure carries the platform's own error. Each platform gives its own
// definitions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kit::file_system {

// What stands at a path.
enum class Kind { missing, regular, folder, link, other };

// A failure, by the platform's error number (errno, or a Windows error code), with its text.
struct Error {
  int number = 0;
  explicit operator bool() const { return number != 0; }
  std::string text() const;
  // The file to be created exists already.
  bool already_exists() const;
  // A folder on the way to the path does not exist (or is not a folder).
  bool folder_missing() const;
  // The folder may not be written: its permissions, or a read-only file system.
  bool denied() const;
};

// What stands at the path itself: a symbolic link is a link, whatever it points to; an error
// when that cannot be known.
Kind kind_of(const std::string& path, Error& error);

// An open file: a descriptor, or a Windows handle.
struct File {
  std::intptr_t handle = -1;
};

// Opens the regular file at the path to be read, never creating one; a folder or another kind is
// refused with `kind` set and nothing opened.
Error open_to_read(const std::string& path, File& file, Kind& kind);
// Reads at most `size` bytes into `into`; `count` is 0 at the end of the file.
Error read_some(File file, char* into, std::size_t size, std::size_t& count);
// Closes a file that was read.
void close(File file);

// Creates the kit's partial file, one that is not in its place yet and must not exist yet. A file
// it created and could not write whole is removed again (see `abandon`), and so is the partial
// file when the kit is interrupted or terminated before `replace` or `remove` (see
// remove_partial_file_on_signals).
Error create_new(const std::string& path, File& file);
// Writes all the bytes at the end of what was written.
Error write_all(File file, std::string_view bytes);
// Writes all the bytes over those written before, `offset` bytes from the file's start.
Error write_all_at(File file, std::uint64_t offset, std::string_view bytes);
// Starts putting the bytes from `offset` on, `length` of them, on the disk without waiting for
// them, so that the disk writes a long file while the rest of it is made; nothing where the system
// has no such call.
void start_writeback(File file, std::uint64_t offset, std::uint64_t length);
// Puts the file on the disk, so that a power cut after it takes the old file's place leaves one
// of the two whole, and closes it.
Error sync_and_close(File file);
// Closes the partial file and removes it: it was not written whole.
void abandon(File file, const std::string& path);
// Puts the partial file `from` in the place of `to`, in one step; a file that stood there gives
// it its permissions.
Error replace(const std::string& from, const std::string& to);
// Removes the partial file.
Error remove(const std::string& path);
// Whether the two paths name one file.
bool same_file(const std::string& a, const std::string& b);

// Removes the partial file, if one is being written: for a run that cannot go on.
void remove_partial_file();

// For the whole run: every signal that would end the kit (an interrupt, a termination request, a
// hang-up, the user's and the timers' signals, a CPU limit, a closed pipe, an abort; on Windows
// Ctrl+C, Ctrl+Break or the console closed) first removes the partial file, then ends the kit as
// it would have; where a CPU limit's soft value is its hard one, SIGXCPU is raised a quarter of
// a second of CPU time before the system's SIGKILL; and a file too large for the system's limit
// is a failed write, not the end.
void remove_partial_file_on_signals();

} // namespace kit::file_system
