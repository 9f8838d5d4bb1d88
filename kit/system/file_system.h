// The operating system's part of the kit's files: a file read whole and a file written anew, by
// the path exactly as the user gave it (UTF-8; wide names on Windows), with the platform's own
// calls, so that every failure carries the platform's own error. Each platform gives its own
// definitions.
#pragma once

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
};

// What stands at the path itself: a symbolic link is a link, whatever it points to; an error
// when that cannot be known.
Kind kind_of(const std::string& path, Error& error);
// The whole regular file at the path, never created; a folder or another kind is refused with
// `kind` set.
Error read_whole(const std::string& path, std::string& bytes, Kind& kind);
// Writes the bytes to a file that must not exist yet, the kit's partial file: one that is not in
// its place. A file it created and could not write whole is removed again, and so is the
// partial file when the kit is interrupted or terminated before `replace` or `remove` (see
// remove_partial_file_on_signals).
Error write_new(const std::string& path, std::string_view bytes);
// Puts the partial file `from` in the place of `to`, in one step; a file that stood there gives
// it its permissions.
Error replace(const std::string& from, const std::string& to);
// Removes the partial file.
Error remove(const std::string& path);
// Whether the two paths name one file.
bool same_file(const std::string& a, const std::string& b);

// Removes the partial file, if one is being written: for a run that cannot go on.
void remove_partial_file();

// For the whole run: an interrupt, a termination request or a hang-up (on Windows Ctrl+C,
// Ctrl+Break or the console closed) first removes the partial file, then ends the kit as it
// would have; and a file too large for the system's limit is a failed write, not the end.
void remove_partial_file_on_signals();

} // namespace kit::file_system
