// The kit's files: read whole or a piece at a time, and written whole or not at all, never over
// one of its inputs, each by the path as the user gave it.
#pragma once

#include "messages/report.h"
#include "page/byte_output.h"
#include "system/file_system.h"
#include "text/byte_input.h"
#include "text/file_names.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// A regular file read a piece at a time.
class InputFile final : public ByteInput {
public:
  // The file, or nothing after an error that names it and says why.
  static std::unique_ptr<InputFile> open(const std::string& path, Report& report);
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool read_more(std::string& bytes, Report& report) override;
  bool failed() const override { return failed_; }

private:
  InputFile(const std::string& path, file_system::File file) : path_(path), file_(file) {}

  std::string path_;
  file_system::File file_;
  bool failed_ = false;
};

// The files a command reads, by their paths.
class InputFiles final : public Inputs {
public:
  std::unique_ptr<ByteInput> open(const std::string& path, Report& report) override {
    return InputFile::open(path, report);
  }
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
  bool failed() const override { return static_cast<bool>(error_); }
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

} // namespace kit
