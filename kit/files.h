// The kit's files: read whole, and written whole or not at all, never over one of its inputs.
#pragma once

#include "report.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

// The line end of every file the kit writes for the program: the program reads CR LF as a line
// end on every platform, and Windows editors expect it.
inline constexpr std::string_view kLineEnd = "\r\n";

// Whether a regular file (or a link to one) stands at the path; if not, said as an error.
bool is_readable_file(const std::string& path, Report& report);
// The whole file, or nothing after an error that names it.
std::optional<std::string> read_file(const std::string& path, Report& report);
// Writes the bytes to a new file beside the path and renames it over the path, so that the path
// holds the old file or the whole new one. Refuses a path that is one of the inputs, under any
// name. False after an error that names the path.
bool write_file(const std::string& path, std::string_view bytes,
                std::initializer_list<std::string_view> inputs, Report& report);

// A file of the kit's own in the system's temporary folder, removed when it goes: for handing
// bytes to the program's readers, which read files by name.
class TemporaryFile {
public:
  // Empty when the file cannot be written; said as an error.
  static std::optional<TemporaryFile> holding(std::string_view bytes, Report& report);
  TemporaryFile(TemporaryFile&& other) noexcept : path_(std::move(other.path_)) {
    other.path_.clear();
  }
  TemporaryFile& operator=(TemporaryFile&& other) noexcept {
    std::swap(path_, other.path_);
    return *this;
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile();
  const std::string& path() const { return path_; }

private:
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

// The lines of a file as the program splits them: up to a byte 1A, which ends its data, each
// without its line feed and a carriage return before it.
std::vector<std::string_view> split_lines(std::string_view bytes);

} // namespace kit
