// Reading and writing whole files over the platform's own calls.
#include "system/files.h"

#include "system/file_system.h"

#include <algorithm>
#include <cctype>
#include <random>

namespace kit {

namespace {

#ifdef _WIN32
constexpr std::string_view kFolderSeparators = "/\\";
#else
constexpr std::string_view kFolderSeparators = "/";
#endif

std::size_t name_start(const std::string& path) {
  std::size_t separator = path.find_last_of(kFolderSeparators);
  return separator == std::string::npos ? 0 : separator + 1;
}

// A new name in the folder of `path`, for the file written before it takes the path's place. Its
// length is fixed, so that any name the folder takes can be written.
std::string partial_name(const std::string& path, unsigned number) {
  std::string digits = std::to_string(number % 1000000);
  return path.substr(0, name_start(path)) + ".tarnavelo-" + std::string(6 - digits.size(), '0') +
         digits + ".partial";
}

} // namespace

std::string file_name_of(const std::string& path) { return path.substr(name_start(path)); }

bool has_ending(std::string_view path, std::string_view ending) {
  return path.size() >= ending.size() &&
         std::equal(ending.begin(), ending.end(), path.end() - ending.size(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

std::optional<std::string> read_file(const std::string& path, Report& report) {
  std::string bytes;
  file_system::Kind kind = file_system::Kind::missing;
  file_system::Error error = file_system::read_whole(path, bytes, kind);
  if (kind == file_system::Kind::missing) {
    report.error({path}, "no such file");
  } else if (error) {
    report.error({path}, "cannot be read: " + error.text());
  } else if (kind == file_system::Kind::folder) {
    report.error({path}, "is a folder, not a file");
  } else if (kind != file_system::Kind::regular) {
    report.error({path}, "is not a regular file");
  } else {
    return bytes;
  }
  return std::nullopt;
}

bool write_file(const std::string& path, std::string_view bytes,
                const std::vector<std::string>& inputs, Report& report) {
  for (const std::string& input : inputs) {
    if (file_system::same_file(path, input)) {
      report.error({path}, "is an input of this command; not written over");
      return false;
    }
  }
  file_system::Error error;
  file_system::Kind kind = file_system::kind_of(path, error);
  if (error) {
    report.error({path}, "cannot be written: " + error.text());
    return false;
  }
  if (kind == file_system::Kind::folder) {
    report.error({path}, "is a folder; name the file to write");
    return false;
  }
  if (kind == file_system::Kind::link) {
    report.error({path}, "is a symbolic link; not replaced: name the file it points to");
    return false;
  }
  if (kind == file_system::Kind::other) {
    report.error({path}, "is not a regular file; not written over");
    return false;
  }
  std::random_device random;
  std::string partial;
  for (int attempt = 0; attempt < 16; ++attempt) {
    partial = partial_name(path, random());
    error = file_system::write_new(partial, bytes);
    if (!error.already_exists())
      break;
  }
  if (error) {
    report.error({path}, "cannot be written: " + error.text() + "; left as it was");
    return false;
  }
  error = file_system::replace(partial, path);
  if (error) {
    file_system::remove(partial);
    report.error({path}, "cannot be replaced: " + error.text() + "; left as it was");
    return false;
  }
  return true;
}

std::vector<std::string_view> split_lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  bytes = bytes.substr(0, bytes.find('\x1A'));
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    lines.push_back(line);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  return lines;
}

} // namespace kit
