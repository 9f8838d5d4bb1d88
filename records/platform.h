// The few services of the operating system that the record layer needs: files by handle,
// signals and the ways a process ends. Each platform gives its own definitions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace records::platform {

using Handle = std::intptr_t; // a file descriptor, or a Windows handle
inline constexpr Handle kNoHandle = -1;

enum class OpenMode {
  update,         // reading and writing; the file must exist and is not emptied
  read,           // reading only
  read_or_create, // reading only; a missing file is created empty
  write,          // writing only; a missing file is created, an existing one is not emptied
};

enum class Signal { floating_point, abort, interrupt, terminate };

// Called with the program's own thread stopped where the signal found it: on the signal's own
// context, or, where the platform delivers a signal on a thread of its own, with the program's
// thread suspended. `sent` says another process (or raise) sent it, rather than a fault of the
// instruction being run.
using SignalHandler = void (*)(Signal signal, bool sent);

// Each returns 0 or the platform's error number. A directory is refused in every mode.
int open_file(const char* name, OpenMode mode, Handle& handle);
int close_file(Handle handle);
int truncate_file(Handle handle, std::int64_t length);
// Waits until no other process holds a lock on the file, then takes the whole file's exclusive
// lock, which lasts until the handle is closed; the handle must have write access. A signal
// handled during the wait breaks it off with the platform's "interrupted".
int lock_file(Handle handle);

// A standard stream that the run was started without is opened on the null device, so that no
// file the program opens can take its place and receive what is meant for the console.
void open_missing_standard_handles();
Handle standard_input();
Handle standard_output();
Handle standard_error();

// A count of bytes, or -1 with `error` set.
std::int64_t read_file(Handle handle, char* bytes, std::size_t size, int& error);
std::int64_t write_file(Handle handle, const char* bytes, std::size_t size, int& error);

// The new position, or -1.
std::int64_t seek_to(Handle handle, std::int64_t position);
std::int64_t seek_to_end(Handle handle);
std::int64_t position_of(Handle handle);

bool is_terminal(Handle handle);
// Whether the standard streams are text streams, which store a line feed as CR LF.
bool standard_streams_are_text();
bool is_interrupted(int error);
const char* error_text(int error);
int name_too_long_error();
int input_output_error();
int out_of_memory_error();

void install_signal_handlers(SignalHandler handler);
[[noreturn]] void abort_process();
[[noreturn]] void exit_process(int status);

} // namespace records::platform
