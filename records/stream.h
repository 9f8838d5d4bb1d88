// A buffered byte stream over a platform file handle, with the text mode of the files the
// program opens: on writing a line feed is stored as CR LF; on reading CR LF arrives as a line
// feed, a lone CR is data and a byte 0x1A ends the data. Positions are file bytes.
// A failed read or write is kept, not reported, until the owner asks for it.
//
// The common cases are inline and cost a few instructions: a byte or a whole line taken from
// the buffer, a record stored straight into the buffer. Everything else is out of line.
#pragma once

#include "platform.h"
#include "records.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace records {

// What a read of one byte gives: the byte, the end of the data, or a failed read, whose error
// the stream keeps.
struct Fetched {
  enum Kind : std::uint8_t { byte, end, failed };
  Kind kind;
  unsigned char value = 0;

  static constexpr Fetched of(unsigned char value) { return {byte, value}; }
  bool is(unsigned char wanted) const { return kind == byte && value == wanted; }
};

class Stream {
public:
  static constexpr std::size_t kBufferSize = kUnitBufferSize;
  // A read takes at most a quarter of the buffer: a file read from start to end touches the
  // pages of that quarter only, and faulting in a page costs more than the reads this adds.
  // Writes still go out a whole buffer at a time.
  static constexpr std::size_t kReadSize = kBufferSize / 4;

  Stream() = default;
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  // 0, or the platform's error number. With `locked`, the stream takes the handle only once it
  // holds the file's lock (platform::lock_file), so that a run that a signal ends during the
  // wait has nothing of the file to write out or cut back.
  int open(const char* name, platform::OpenMode mode, bool locked);
  void bind(platform::Handle handle, bool translates_line_ends);
  // Reads `bytes`, which must outlive the stream's use of them, as a named file's contents: with
  // the same text mode, from the first byte. Such a stream is for reading only.
  void bind_bytes(std::string_view bytes);
  bool over_bytes() const { return source_ != nullptr; }
  // Writes out what is buffered and closes the handle; 0, or the first write or close error.
  int close();
  // Lets go of a handle the stream does not own, writing out what is buffered.
  void release();
  // Whether the stream has a buffer: from its first read or write until it is closed.
  bool has_buffer() const { return buffer_ != nullptr; }

  bool is_open() const { return open_; }
  platform::Handle handle() const { return handle_; }

  Fetched get() {
    if (pushed_back_) {
      pushed_back_ = false;
      return Fetched::of('\n');
    }
    if (cursor_ < limit_) {
      unsigned char byte = static_cast<unsigned char>(buffer_[cursor_]);
      if (byte != '\n' && byte != '\r' && byte != 0x1A) {
        ++cursor_;
        return Fetched::of(byte);
      }
    }
    return get_slowly();
  }
  // Takes the next line when it is buffered whole and holds no byte that ends the data: its
  // bytes without the line end, the line feed used up. False, taking nothing, otherwise.
  bool take_line(std::string_view& line) {
    if (pushed_back_ || cursor_ >= data_limit_)
      return false;
    const char* start = buffer_ + cursor_;
    const char* line_feed =
        static_cast<const char*>(std::memchr(start, '\n', data_limit_ - cursor_));
    if (line_feed == nullptr)
      return false;
    std::size_t length = static_cast<std::size_t>(line_feed - start);
    if (translates_ && length > 0 && start[length - 1] == '\r')
      --length;
    cursor_ += static_cast<std::size_t>(line_feed + 1 - start);
    line = {start, length};
    return true;
  }
  // Only the line feed that get() just gave can be pushed back.
  void unget_line_feed() { pushed_back_ = true; }

  // The fast road of writing: while the room fits a record, the caller stores bytes that hold
  // no line feed from its `next` on and ends them with its end_short_record. Otherwise the
  // record takes write_line.
  static constexpr std::size_t kShortRecord = detail::WriteRoom::kShortRecord;
  detail::WriteRoom& write_room() { return room_; }
  // Writes a record and its line end, whatever its bytes. A record goes into the buffer whole,
  // so that the file only ever receives whole records, unless it is longer than the buffer.
  void write_line(const char* bytes, std::size_t size) {
    if (direction_ == Direction::writing && !flush_each_write_ &&
        2 * size + 2 + kShortRecord <= static_cast<std::size_t>(buffer_ + kBufferSize - room_.next))
      end_line(store(room_.next, bytes, size));
    else
      write_line_slowly(bytes, size);
  }
  // False when a write failed: what was buffered is dropped.
  bool flush();
  void flush_after_each_write(bool on);

  // -1 when the handle cannot be positioned.
  std::int64_t tell();
  bool seek_to(std::int64_t position);
  std::int64_t seek_to_end();
  int truncate(std::int64_t length);

  // The platform's error number of the first failed read or write, or 0.
  int read_error() const { return read_error_; }
  int write_error() const { return write_error_; }

private:
  enum class Direction { none, reading, writing };

  Fetched get_slowly();
  // Takes a buffer for the first read or write; false when there is no memory for one.
  bool attach_buffer();
  void detach_buffer();
  // Reads into the buffer from the handle or the bytes: a count, or -1 with `error` set.
  std::int64_t read_source(int& error);
  std::int64_t source_position();
  // Positions the handle or the bytes; the new position, or -1.
  std::int64_t move_source_to(std::int64_t position);
  Fetched next_raw_byte();
  bool fill();
  // False, with the direction unchanged, when no buffer could be attached.
  bool start_reading();
  bool start_writing();
  void set_direction(Direction direction);
  // Stores bytes of a record at `out`, as the file stores them; the end of what was stored.
  char* store(char* out, const char* bytes, std::size_t size) const {
    if (!translates_) {
      detail::copy_bytes(out, bytes, size);
      return out + size;
    }
    if (detail::copy_without_line_feed(out, bytes, size))
      return out + size;
    for (const char* end = bytes + size; bytes != end; ++bytes) {
      if (*bytes == '\n')
        *out++ = '\r';
      *out++ = *bytes;
    }
    return out;
  }
  // Ends the record stored up to `end` with its line end, and hands it over.
  void end_line(char* end) {
    if (translates_)
      *end++ = '\r';
    *end++ = '\n';
    room_.commit(end);
  }
  void write_line_slowly(const char* bytes, std::size_t size);
  // False, the rest of the bytes dropped, when a write failed.
  bool put(const char* bytes, std::size_t size);
  void discard_input();
  void reset(platform::Handle handle, bool translates_line_ends);

  // Every member starts as zero, so that a table of streams costs nothing until it is used.
  bool open_ = false;
  platform::Handle handle_ = 0;
  bool translates_ = false;
  bool flush_each_write_ = false;
  Direction direction_ = Direction::none;
  bool pushed_back_ = false;
  int line_feed_bytes_ = 0; // file bytes of the line feed last given: 1, or 2 for CR LF
  bool data_ended_ = false; // a 0x1A byte was met
  int read_error_ = 0;
  int write_error_ = 0;
  std::size_t cursor_ = 0;     // next byte to read
  std::size_t limit_ = 0;      // end of the bytes read into the buffer
  std::size_t data_limit_ = 0; // limit_, or the first 0x1A before it where that ends the data
  char* flushed_ = nullptr;    // first buffered byte not yet written out
  detail::WriteRoom room_;     // the end of the buffered bytes, and the fast road's room
  // The bytes a stream bound to bytes reads, and how many of them it has taken.
  const char* source_ = nullptr;
  std::size_t source_size_ = 0;
  std::size_t source_taken_ = 0;
  // kBufferSize bytes. A stream that is only bound (a standard stream the run never uses) has
  // none, and a closed stream's buffer goes to the next stream that reads or writes, so that a
  // run that reads its files one after the other touches the pages of one buffer.
  char* buffer_ = nullptr;
};

} // namespace records
