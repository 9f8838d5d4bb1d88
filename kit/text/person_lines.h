// A person's file (person_file.h) read a line at a time, so that a text of any length takes no
// more memory than its longest line: the same rules as for the file read whole, the byte order
// mark, UTF-16 refused, and LF, CR LF or a lone CR as a line end.
#pragma once

#include "system/files.h"
#include "system/report.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

class PersonLines {
public:
  // The file's lines, or nothing after an error that names it (no such file, UTF-16: "the WHAT is
  // saved as UTF-16").
  static std::unique_ptr<PersonLines> open(const std::string& path, std::string_view what,
                                           Report& report);

  // The next line, without its line end, until the next call; nothing at the end of the file, and
  // after an error that names it (then failed()).
  std::optional<std::string_view> next(Report& report);
  bool failed() const { return file_->failed(); }

private:
  explicit PersonLines(std::unique_ptr<InputFile> file) : file_(std::move(file)) {}
  // Reads on; false at the end of the file.
  bool read_more(Report& report);

  std::unique_ptr<InputFile> file_;
  std::string buffer_;
  std::size_t start_ = 0; // where the next line starts in the buffer
  bool at_end_ = false;
};

} // namespace kit
