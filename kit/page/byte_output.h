// Where bytes go as they are written, piece by piece: a file being written (OutputFile, in
// files.h) or memory (StringOutput). A writer of a long output, as the page, writes to either.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

class ByteOutput {
public:
  virtual ~ByteOutput() = default;
  virtual void write(std::string_view bytes) = 0;
  // Writes over bytes written before, `offset` bytes from the start: for what is known only once
  // all after it has been written.
  virtual void write_over(std::uint64_t offset, std::string_view bytes) = 0;
  // How many bytes have been written.
  virtual std::uint64_t written() const = 0;
  // Whether a write has failed, after which nothing more is written.
  virtual bool failed() const { return false; }
};

class StringOutput final : public ByteOutput {
public:
  void write(std::string_view bytes) override { bytes_ += bytes; }
  void write_over(std::uint64_t offset, std::string_view bytes) override {
    bytes_.replace(static_cast<std::size_t>(offset), bytes.size(), bytes);
  }
  std::uint64_t written() const override { return bytes_.size(); }
  std::string& bytes() { return bytes_; }

private:
  std::string bytes_;
};

} // namespace kit
