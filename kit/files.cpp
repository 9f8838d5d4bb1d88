// Files through std::filesystem and binary streams, the same on every platform.
#include "files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace kit {

namespace fs = std::filesystem;

namespace {

// Reads and writes whole files and reports each failure against the path concerned, with false or
// an empty optional as the result. read_file lets is_readable_file refuse folders and special
// files before it opens anything. write_file fills a partial file beside the target and renames it
// into place, and TemporaryFile::holding writes through it, leaving the removal to the destructor.
fs::path path_of(std::string_view name) {
  return fs::path(std::u8string(name.begin(), name.end()));
}

std::string reason(const std::error_code& error) { return error.message(); }

} // namespace

bool is_readable_file(const std::string& path, Report& report) {
  std::error_code error;
  fs::file_status status = fs::status(path_of(path), error);
  if (error || !fs::exists(status)) {
    report.error({path}, fs::exists(status) ? reason(error) : "no such file");
    return false;
  }
  if (fs::is_directory(status)) {
    report.error({path}, "is a folder, not a file");
    return false;
  }
  if (!fs::is_regular_file(status)) {
    report.error({path}, "is not a regular file");
    return false;
  }
  return true;
}

std::optional<std::string> read_file(const std::string& path, Report& report) {
  if (!is_readable_file(path, report))
    return std::nullopt;
  std::ifstream in(path_of(path), std::ios::binary);
  if (!in) {
    report.error({path}, std::string("cannot be opened: ") + std::strerror(errno));
    return std::nullopt;
  }
  std::string bytes;
  char chunk[1 << 16];
  // The last read usually falls short and sets failbit, yet gcount still holds its bytes: a file
  // of 100000 arrives as 65536, then 34464, and the next round gets 0 and stops.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
    bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
  // Reaching the end sets eofbit and failbit too, so only badbit tells a real read failure.
  if (in.bad()) {
    report.error({path}, "could not be read");
    return std::nullopt;
  }
  return bytes;
}

bool write_file(const std::string& path, std::string_view bytes,
                std::initializer_list<std::string_view> inputs, Report& report) {
  const fs::path target = path_of(path);
  std::error_code error;
  for (std::string_view input : inputs) {
    // equivalent compares the files themselves, so a link or another spelling of an input is
    // caught. For a target that does not exist yet it returns false, and the write goes on.
    if (fs::equivalent(target, path_of(input), error)) {
      report.error({path}, "is an input of this command; not written over");
      return false;
    }
  }
  if (fs::is_directory(target, error)) {
    report.error({path}, "is a folder; name the file to write");
    return false;
  }
  // The partial file has to be on the target's file system for the rename to work. For a bare name
  // the folder is empty, which means the current one.
  fs::path folder = target.parent_path();
  std::random_device random;
  fs::path partial;
  std::ofstream out;
  for (int attempt = 0; attempt < 16 && !out.is_open(); ++attempt) {
    partial = folder / path_of("." + target.filename().string() + "." +
                               std::to_string(random() % 1000000) + ".partial");
    // A name already taken is passed over, since opening it with trunc would empty someone else's
    // file; each of the 16 attempts draws a new number.
    if (!fs::exists(partial, error))
      out.open(partial, std::ios::binary | std::ios::trunc);
  }
  if (!out.is_open()) {
    report.error({path}, std::string("cannot be written: ") + std::strerror(errno));
    return false;
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered and sets failbit if that fails, so the test below
  // covers both the write and the close.
  out.close();
  if (!out) {
    fs::remove(partial, error);
    report.error({path}, "could not be written whole; left as it was");
    return false;
  }
  fs::rename(partial, target, error);
  if (error) {
    fs::remove(partial, error);
    report.error({path}, "cannot be replaced: " + reason(error));
    return false;
  }
  return true;
}

std::optional<TemporaryFile> TemporaryFile::holding(std::string_view bytes, Report& report) {
  std::error_code error;
  fs::path folder = fs::temp_directory_path(error);
  if (error) {
    report.error({}, "no temporary folder: " + reason(error));
    return std::nullopt;
  }
  std::random_device random;
  std::string path = (folder / ("tarnavelo-kit-" + std::to_string(random()) + ".tmp")).string();
  if (!write_file(path, bytes, {}, report))
    return std::nullopt;
  // Built only after the write succeeded. Moving it into the optional empties the path of the
  // local object, so only the returned one removes the file.
  return TemporaryFile(path);
}

TemporaryFile::~TemporaryFile() {
  std::error_code error;
  // A moved-from object has an empty path and must remove nothing.
  if (!path_.empty())
    fs::remove(path_of(path_), error);
}

std::vector<std::string_view> split_lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  bytes = bytes.substr(0, bytes.find('\x1A'));
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    // Without a line feed, end is npos and substr takes the rest, so an unfinished last line is
    // kept. "a\r\n\nb\n" gives "a", "" and "b", with no empty line after the final feed.
    std::string_view line = bytes.substr(0, end);
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    // The views point into the caller's bytes, which must outlive them.
    lines.push_back(line);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  return lines;
}

} // namespace kit
