// The stream's slow paths: filling and writing out the buffer, the CR LF and 0x1A rules of
// reading, records longer than the buffer, and positioning.
#include "stream.h"

#include "signals.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace records {

namespace {

// The buffers that closed streams gave back, the last one first, each holding the address of
// the next at its start. They are never freed: closing, which the exit hook does on a signal's
// path too, calls no allocator, and the next stream reuses pages already touched.
char* spare_buffers = nullptr;

char* take_spare_buffer() {
  char* buffer = spare_buffers;
  if (buffer != nullptr)
    std::memcpy(&spare_buffers, buffer, sizeof spare_buffers);
  return buffer;
}

void give_back_buffer(char* buffer) {
  std::memcpy(buffer, &spare_buffers, sizeof spare_buffers);
  spare_buffers = buffer;
}

} // namespace

bool Stream::attach_buffer() {
  if (buffer_ == nullptr)
    buffer_ = take_spare_buffer();
  if (buffer_ == nullptr)
    buffer_ = static_cast<char*>(std::malloc(kBufferSize));
  return buffer_ != nullptr;
}

void Stream::detach_buffer() {
  set_direction(Direction::none);
  cursor_ = limit_ = data_limit_ = 0;
  if (buffer_ != nullptr)
    give_back_buffer(buffer_);
  buffer_ = nullptr;
  flushed_ = room_.next = room_.end = nullptr;
}

void Stream::reset(platform::Handle handle, bool translates_line_ends) {
  open_ = handle != platform::kNoHandle;
  handle_ = handle;
  translates_ = translates_line_ends;
  flush_each_write_ = false;
  pushed_back_ = false;
  line_feed_bytes_ = 1;
  data_ended_ = false;
  read_error_ = 0;
  write_error_ = 0;
  cursor_ = limit_ = data_limit_ = 0;
  flushed_ = room_.next = buffer_;
  source_ = nullptr;
  source_size_ = source_taken_ = 0;
  set_direction(Direction::none);
}

void Stream::set_direction(Direction direction) {
  direction_ = direction;
  bool short_records = direction == Direction::writing && translates_ && !flush_each_write_;
  room_.end = short_records ? buffer_ + kBufferSize - kShortRecord + 1 : buffer_;
}

void Stream::flush_after_each_write(bool on) {
  flush_each_write_ = on;
  set_direction(direction_);
}

int Stream::open(const char* name, platform::OpenMode mode, bool locked) {
  platform::Handle handle;
  int error = retry_if_interrupted([&] { return platform::open_file(name, mode, handle); });
  // A file system without locks is written as it would be without them.
  if (error == 0 && locked) {
    Waiting waiting;
    retry_if_interrupted([&] { return platform::lock_file(handle); });
  }
  reset(error == 0 ? handle : platform::kNoHandle, true);
  return error;
}

void Stream::bind(platform::Handle handle, bool translates_line_ends) {
  reset(handle, translates_line_ends);
}

void Stream::bind_bytes(std::string_view bytes) {
  reset(platform::kNoHandle, true);
  open_ = true;
  source_ = bytes.data() != nullptr ? bytes.data() : "";
  source_size_ = bytes.size();
}

int Stream::close() {
  if (!is_open())
    return 0;
  flush();
  int error = over_bytes() ? 0 : platform::close_file(handle_);
  if (write_error_ != 0)
    error = write_error_;
  open_ = false;
  handle_ = platform::kNoHandle;
  detach_buffer();
  return error;
}

void Stream::release() {
  flush();
  open_ = false;
  handle_ = platform::kNoHandle;
  detach_buffer();
}

Fetched Stream::next_raw_byte() {
  if (cursor_ == limit_ && !fill())
    return {read_error_ != 0 ? Fetched::failed : Fetched::end};
  return Fetched::of(static_cast<unsigned char>(buffer_[cursor_++]));
}

Fetched Stream::get_slowly() {
  if (direction_ != Direction::reading && !start_reading()) {
    if (read_error_ == 0)
      read_error_ = platform::out_of_memory_error();
    return {Fetched::failed};
  }
  if (data_ended_)
    return {Fetched::end};
  Fetched fetched = next_raw_byte();
  line_feed_bytes_ = 1;
  if (!translates_ || fetched.kind != Fetched::byte)
    return fetched;
  if (fetched.value == 0x1A) {
    --cursor_;
    data_ended_ = true;
    return {Fetched::end};
  }
  if (fetched.value != '\r')
    return fetched;
  if (cursor_ == limit_ && !fill())
    return read_error_ != 0 ? Fetched{Fetched::failed} : fetched;
  if (buffer_[cursor_] != '\n')
    return fetched;
  ++cursor_;
  line_feed_bytes_ = 2;
  return Fetched::of('\n');
}

// Refills an exhausted read buffer; false at the end of the data or after a failed read.
bool Stream::fill() {
  cursor_ = limit_ = data_limit_ = 0;
  for (;;) {
    int error = 0;
    std::int64_t count;
    {
      Waiting waiting;
      count = read_source(error);
    }
    if (count > 0) {
      limit_ = data_limit_ = static_cast<std::size_t>(count);
      if (translates_) {
        if (const void* end = std::memchr(buffer_, 0x1A, limit_))
          data_limit_ = static_cast<std::size_t>(static_cast<const char*>(end) - buffer_);
      }
      return true;
    }
    if (count == 0)
      return false;
    if (!platform::is_interrupted(error) || !may_retry_interrupted_call()) {
      if (read_error_ == 0)
        read_error_ = error;
      return false;
    }
  }
}

std::int64_t Stream::read_source(int& error) {
  if (!over_bytes())
    return platform::read_file(handle_, buffer_, kReadSize, error);
  std::size_t count = std::min(kReadSize, source_size_ - source_taken_);
  std::memcpy(buffer_, source_ + source_taken_, count);
  source_taken_ += count;
  return static_cast<std::int64_t>(count);
}

std::int64_t Stream::source_position() {
  return over_bytes() ? static_cast<std::int64_t>(source_taken_) : platform::position_of(handle_);
}

void Stream::discard_input() {
  if (direction_ == Direction::reading) {
    std::int64_t position = tell();
    if (position >= 0)
      move_source_to(position);
  }
  pushed_back_ = false;
  data_ended_ = false;
  cursor_ = limit_ = data_limit_ = 0;
}

std::int64_t Stream::move_source_to(std::int64_t position) {
  if (!over_bytes())
    return platform::seek_to(handle_, position);
  source_taken_ = static_cast<std::size_t>(
      std::clamp<std::int64_t>(position, 0, static_cast<std::int64_t>(source_size_)));
  return static_cast<std::int64_t>(source_taken_);
}

bool Stream::start_reading() {
  flush();
  if (!attach_buffer())
    return false;
  set_direction(Direction::reading);
  cursor_ = limit_ = data_limit_ = 0;
  return true;
}

bool Stream::start_writing() {
  discard_input();
  if (!attach_buffer())
    return false;
  set_direction(Direction::writing);
  flushed_ = room_.next = buffer_;
  return true;
}

bool Stream::put(const char* bytes, std::size_t size) {
  char* const end = buffer_ + kBufferSize;
  while (size > 0) {
    if (room_.next == end && !flush())
      return false;
    std::size_t part = std::min(size, static_cast<std::size_t>(end - room_.next));
    std::memcpy(room_.next, bytes, part);
    room_.next += part;
    bytes += part;
    size -= part;
  }
  return true;
}

void Stream::write_line_slowly(const char* bytes, std::size_t size) {
  // A record that finds no memory for a buffer is dropped as a failed write's is.
  if (direction_ != Direction::writing && !start_writing()) {
    if (write_error_ == 0)
      write_error_ = platform::out_of_memory_error();
    return;
  }
  // Writing out a buffer that has no room left for short records also lets the next ones take
  // the fast road again. A record whose room could not be made is dropped with the buffer: kept,
  // it would reach the file after the position the failed write left, where the cut-back puts
  // the end of the file, and follow records that are not the ones before it.
  std::size_t worst = 2 * size + 2;
  std::size_t room = static_cast<std::size_t>(buffer_ + kBufferSize - room_.next);
  if ((worst > room || room < kShortRecord) && !flush())
    return;
  if (worst <= kBufferSize) {
    end_line(store(room_.next, bytes, size));
    if (flush_each_write_)
      flush();
    return;
  }
  // Longer than the buffer: stored in pieces.
  char piece[4096];
  while (size > 0) {
    std::size_t part = std::min(size, sizeof piece / 2);
    if (!put(piece, static_cast<std::size_t>(store(piece, bytes, part) - piece)))
      return;
    bytes += part;
    size -= part;
  }
  if (!put(piece, static_cast<std::size_t>(store(piece, "\n", 1) - piece)))
    return;
  if (flush_each_write_)
    flush();
}

// A write that fails is remembered and its bytes dropped, so that a full disk neither stalls
// the run nor loses the error.
bool Stream::flush() {
  if (direction_ != Direction::writing)
    return true;
  const char* const start = flushed_;
  bool written = true;
  while (flushed_ < room_.next) {
    int error = 0;
    std::int64_t count = platform::write_file(
        handle_, flushed_, static_cast<std::size_t>(room_.next - flushed_), error);
    if (count > 0) {
      flushed_ += count;
    } else if (count < 0 && platform::is_interrupted(error) && may_retry_interrupted_call()) {
      continue;
    } else {
      if (write_error_ == 0)
        write_error_ = count < 0 ? error : platform::input_output_error();
      // The buffer held whole records from its start: the file is left positioned there, after
      // the last record it holds whole, so that cutting it back to this position leaves no part
      // of a record (and no byte of an older file after them).
      std::int64_t position = source_position();
      if (position >= 0)
        move_source_to(position - (flushed_ - start));
      written = false;
      break;
    }
  }
  flushed_ = room_.next = buffer_;
  return written;
}

std::int64_t Stream::tell() {
  std::int64_t position = source_position();
  if (position < 0)
    return -1;
  if (direction_ == Direction::writing)
    return position + (room_.next - flushed_);
  if (direction_ == Direction::reading) {
    position -= static_cast<std::int64_t>(limit_ - cursor_);
    if (pushed_back_)
      position -= line_feed_bytes_;
  }
  return position;
}

bool Stream::seek_to(std::int64_t position) {
  flush();
  discard_input();
  return move_source_to(position) == position;
}

std::int64_t Stream::seek_to_end() {
  flush();
  discard_input();
  return over_bytes() ? move_source_to(static_cast<std::int64_t>(source_size_))
                      : platform::seek_to_end(handle_);
}

int Stream::truncate(std::int64_t length) {
  return over_bytes() ? platform::input_output_error() : platform::truncate_file(handle_, length);
}

} // namespace records
