// Reading a user's file line by line, a piece of it in memory at a time.
#include "text/user_lines.h"

#include "text/user_file.h"

namespace kit {

std::unique_ptr<UserLines> UserLines::open(std::unique_ptr<ByteInput> input,
                                           const std::string& path, std::string_view what,
                                           Report& report, ByteOrderMark mark,
                                           bool* saved_as_utf16) {
  std::unique_ptr<UserLines> lines(new UserLines(std::move(input)));
  // Enough of the start to tell a byte order mark, or all of a shorter file.
  while (lines->buffer_.size() < 3 && lines->read_more(report)) {
  }
  if (lines->failed())
    return nullptr;
  std::optional<std::string_view> text = user_text(lines->buffer_, path, what, report);
  if (!text) {
    if (saved_as_utf16 != nullptr)
      *saved_as_utf16 = true;
    return nullptr;
  }
  if (mark == ByteOrderMark::dropped)
    lines->start_ = lines->buffer_.size() - text->size();
  return lines;
}

bool UserLines::read_more(Report& report) {
  if (at_end_)
    return false;
  // What was taken already goes before the buffer grows, so that it holds a line and a piece.
  buffer_.erase(0, start_);
  start_ = 0;
  at_end_ = !file_->read_more(buffer_, report);
  return !at_end_;
}

std::optional<LinePiece> UserLines::next(Report& report) {
  // Past this, what the buffer holds of a line without its end is given as a piece: a read's
  // worth and more, so that a line of ordinary length comes whole.
  constexpr std::size_t kMostHeld = 1 << 17;
  std::size_t searched = 0; // of the bytes after the line's start, those without a line end
  for (;;) {
    const std::size_t end = find_line_end(buffer_, start_ + searched);
    // A carriage return at the buffer's end may be the first half of CR LF.
    if (end != std::string::npos && (buffer_[end] == '\n' || end + 1 < buffer_.size() || at_end_)) {
      std::string_view line(buffer_.data() + start_, end - start_);
      start_ = end + line_end_at(buffer_, end);
      in_line_ = false;
      return LinePiece{line, true};
    }
    if (at_end_) {
      if (failed() || (start_ == buffer_.size() && !in_line_))
        return std::nullopt;
      std::string_view line(buffer_.data() + start_, buffer_.size() - start_);
      start_ = buffer_.size();
      in_line_ = false;
      return LinePiece{line, true};
    }
    searched = (end == std::string::npos ? buffer_.size() : end) - start_;
    if (end == std::string::npos && searched >= kMostHeld) {
      std::string_view piece(buffer_.data() + start_, searched);
      start_ = buffer_.size();
      in_line_ = true;
      return LinePiece{piece, false};
    }
    read_more(report);
  }
}

} // namespace kit
