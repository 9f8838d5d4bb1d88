// The kit's files: read whole or a piece at a time, and written whole or not at all, never over
// one of its inputs, each by the path as the user gave it.
#pragma once

#include "messages/report.h"
#include "page/byte_output.h"
#include "system/file_system.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// The line end of every file the kit writes for the program: the program reads CR LF as a line
// end on every platform, and Windows editors expect it.
inline constexpr std::string_view kFileLineEnd = "\r\n";

// A regular file read a piece at a time.
class InputFile {
public:
  // The file, or nothing after an error that names it and says why.
  static std::unique_ptr<InputFile> open(const std::string& path, Report& report);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Appends the file's next bytes to `bytes`; false at its end, and after an error that names it
  // (then failed()).
  bool read_more(std::string& bytes, Report& report);
  bool failed() const { return failed_; }

private:
  InputFile(const std::string& path, file_system::File file) : path_(path), file_(file) {}

  std::string path_;
  file_system::File file_;
  bool failed_ = false;
};

// The whole regular file, or nothing after an error that names it and says why.
std::optional<std::string> read_file(const std::string& path, Report& report);

// A file written as it goes, into a partial file beside its path, which takes the path's place
// only when `commit` finds it whole: the path holds the old file, or the whole new one with the
// old one's permissions. A path that is one of the inputs, under any name, or that holds
// anything but a regular file (a symbolic link too: the kit writes no file through one) is
// refused. The partial file is gone after a failure, when the file is dropped uncommitted, and
// when the kit is interrupted.
class OutputFile final : public ByteOutput {
public:
  // The partial file, or nothing after an error that names the path.
  static std::unique_ptr<OutputFile> create(const std::string& path,
                                            const std::vector<std::string>& inputs, Report& report);
  ~OutputFile() override;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // After a failed write nothing more is written, and `commit` says why.
  void write(std::string_view bytes) override;
  void write_over(std::uint64_t offset, std::string_view bytes) override;
  std::uint64_t written() const override { return written_; }
  bool failed() const { return static_cast<bool>(error_); }
  // Puts the whole file in the path's place; false after an error that names the path.
  bool commit(Report& report);

private:
  OutputFile(const std::string& path, const std::string& partial, file_system::File file,
             bool replacing)
      : path_(path), partial_(partial), file_(file), replacing_(replacing) {}
  // A failure's last word: that the path holds what it held, or nothing.
  void conclude_failure(Report& report, const std::string& what) const;

  std::string path_;
  std::string partial_;
  file_system::File file_;
  bool replacing_; // a file stands at the path, which the new one is to replace
  bool open_ = true;
  static constexpr std::uint64_t kWritebackPiece = 4 << 20;

  std::uint64_t written_ = 0;
  std::uint64_t on_its_way_ = 0; // the bytes before it are on their way to the disk
  file_system::Error error_;
};

// The bytes written as one OutputFile; false after an error that names the path.
bool write_file(const std::string& path, std::string_view bytes,
                const std::vector<std::string>& inputs, Report& report);

// The last part of a path: the file's own name.
std::string file_name_of(const std::string& path);
// Whether the path ends in `ending` (".dat"), in capitals or not, as file names are told apart
// on every platform.
bool has_ending(std::string_view path, std::string_view ending);

// The lines of a file as the program splits them: up to a byte 1A, which ends its data, each
// without its line feed and a carriage return before it.
std::vector<std::string_view> split_lines(std::string_view bytes);

} // namespace kit
