// The operating system's part of the kit's files: a file read whole and a file written anew, by
// the path exactly as the user gave it (UTF-8; wide names on Windows), with the platform's own
// calls, so that every failure carries the platform's own error. Each platform gives its own
// definitions.
#pragma once

#include <string>
#include <string_view>

namespace kit::file_system {

// What stands at a path.
enum class Kind { missing, regular, folder, other };

// A failure, by the platform's error number (errno, or a Windows error code), with its text.
struct Error {
  int number = 0;
  explicit operator bool() const { return number != 0; }
  std::string text() const;
  // The file to be created exists already.
  bool already_exists() const;
};

// What stands at the path, following links; an error when that cannot be known.
Kind kind_of(const std::string& path, Error& error);
// The whole regular file at the path, never created; a folder or another kind is refused with
// `kind` set.
Error read_whole(const std::string& path, std::string& bytes, Kind& kind);
// Writes the bytes to a file that must not exist yet; a file it created and could not write whole
// is removed again.
Error write_new(const std::string& path, std::string_view bytes);
// Puts the file `from` in the place of `to`, in one step.
Error replace(const std::string& from, const std::string& to);
Error remove(const std::string& path);
// Whether the two paths name one file.
bool same_file(const std::string& a, const std::string& b);

} // namespace kit::file_system
