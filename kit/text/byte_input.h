// Where the core's bytes come from, piece by piece: a file the shell opened (InputFile, in
// files.h) or memory (BytesInput), and the inputs a command reads by name (Inputs), which the
// core asks for in the order it reads them. The core never opens a file itself.
#pragma once

#include "messages/report.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace kit {

class ByteInput {
public:
  virtual ~ByteInput() = default;
  // Appends the next bytes to `bytes`; false at the end, and after an error that names the input
  // (then failed()).
  virtual bool read_more(std::string& bytes, Report& report) = 0;
  virtual bool failed() const = 0;
};

// Bytes in memory, given in one piece.
class BytesInput final : public ByteInput {
public:
  explicit BytesInput(std::string bytes) : bytes_(std::move(bytes)) {}
  bool read_more(std::string& bytes, Report&) override {
    const bool more = !given_ && !bytes_.empty();
    given_ = true;
    bytes += bytes_;
    bytes_.clear();
    return more;
  }
  bool failed() const override { return false; }

private:
  std::string bytes_;
  bool given_ = false;
};

// The inputs of a command by the names it was given: files, or bytes in memory.
class Inputs {
public:
  virtual ~Inputs() = default;
  // The named input, or nothing after an error that names it and says why.
  virtual std::unique_ptr<ByteInput> open(const std::string& name, Report& report) = 0;
};

// The input read to its end; nothing after an error that names it.
std::optional<std::string> read_all(ByteInput& input, Report& report);
std::optional<std::string> read_all(Inputs& inputs, const std::string& name, Report& report);

} // namespace kit
