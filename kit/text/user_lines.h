// A user's file (user_file.h) read a line at a time, and a long line a piece at a time, so
// that a text of any length, and a line of any length, takes no more memory than a piece: the
// same rules as for the file read whole, the byte order mark, UTF-16 refused, and LF, CR LF or a
// lone CR as a line end.
#pragma once

#include "messages/report.h"
#include "text/byte_input.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// A line's bytes, or a piece of them: a line longer than what the reader holds comes in pieces,
// cut anywhere (inside a character too), all but the last with `ends` false.
struct LinePiece {
  std::string_view bytes;
  bool ends;
};

class UserLines {
public:
  // Whether a UTF-8 byte order mark at the file's start is dropped, or left to the reader (of a
  // file that may be in another encoding).
  enum class ByteOrderMark { dropped, kept };

  // The lines of the file at `path`, read from `input`, or nothing after an error that names it
  // (UTF-16: "the WHAT is saved as UTF-16", when `saved_as_utf16` is set, if given).
  static std::unique_ptr<UserLines> open(std::unique_ptr<ByteInput> input, const std::string& path,
                                         std::string_view what, Report& report,
                                         ByteOrderMark mark = ByteOrderMark::dropped,
                                         bool* saved_as_utf16 = nullptr);

  // The next line or piece of a line, without its line end, until the next call; nothing at the
  // end of the file, and after an error that names it (then failed()).
  std::optional<LinePiece> next(Report& report);
  bool failed() const { return file_->failed(); }

private:
  explicit UserLines(std::unique_ptr<ByteInput> file) : file_(std::move(file)) {}
  // Reads on; false at the end of the file.
  bool read_more(Report& report);

  std::unique_ptr<ByteInput> file_;
  std::string buffer_;
  std::size_t start_ = 0; // where the next line or piece starts in the buffer
  bool at_end_ = false;
  bool in_line_ = false; // a piece of a line was given, and not its end
};

} // namespace kit
