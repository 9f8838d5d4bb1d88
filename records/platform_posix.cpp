// The record layer's platform part on POSIX systems: file descriptors, sigaction and _exit.
#include "platform.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

namespace records::platform {

namespace {

int open_flags(OpenMode mode) {
  switch (mode) {
    case OpenMode::update:
      return O_RDWR;
    case OpenMode::read:
      return O_RDONLY;
    case OpenMode::read_or_create:
      return O_RDONLY | O_CREAT;
    case OpenMode::write:
      return O_WRONLY | O_CREAT;
  }
  return O_RDONLY;
}

bool is_directory(int descriptor) {
  struct stat status;
  return fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
}

SignalHandler installed_handler = nullptr;

// Whether the signal comes from inside the process: a fault of the instruction being run (its
// si_code names the fault; a signal that the kernel or a process sends has SI_KERNEL or a code
// of 0 or less), or an abort that this process made. Any other signal was sent from outside: an
// interrupt typed on a terminal comes with SI_KERNEL, one sent with kill with SI_USER.
bool comes_from_inside(int number, const siginfo_t* info) {
  if (info == nullptr)
    return false;
#ifdef SI_KERNEL
  if (info->si_code == SI_KERNEL)
    return false;
#endif
  if (number == SIGFPE)
    return info->si_code > 0;
  return number == SIGABRT && info->si_pid == getpid();
}

void dispatch(int number, siginfo_t* info, void*) {
  Signal signal = Signal::terminate; // SIGTERM, and a hang-up or quit, which end the run as it
  switch (number) {
    case SIGFPE:
      signal = Signal::floating_point;
      break;
    case SIGABRT:
      signal = Signal::abort;
      break;
    case SIGINT:
      signal = Signal::interrupt;
      break;
  }
  installed_handler(signal, !comes_from_inside(number, info));
}

void install(int number) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = dispatch;
  // No SA_RESTART: a read blocked on a pipe must come back so that the run can end.
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(number, &action, nullptr);
}

bool is_ignored(int number) {
  struct sigaction current;
  return sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

} // namespace

int open_file(const char* name, OpenMode mode, Handle& handle) {
  int descriptor = ::open(name, open_flags(mode) | O_CLOEXEC, 0666);
  handle = descriptor;
  if (descriptor < 0)
    return errno;
  if (is_directory(descriptor)) {
    ::close(descriptor);
    handle = kNoHandle;
    return EISDIR;
  }
  return 0;
}

// A record lock of the process, not flock's lock of one opening: a process never waits for
// itself, whichever of its handles holds the lock.
int lock_file(Handle handle) {
  struct flock whole;
  std::memset(&whole, 0, sizeof whole);
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET; // from the first byte, and l_len 0: to any end the file will have
  return fcntl(static_cast<int>(handle), F_SETLKW, &whole) == 0 ? 0 : errno;
}

int close_file(Handle handle) { return ::close(static_cast<int>(handle)) == 0 ? 0 : errno; }

int truncate_file(Handle handle, std::int64_t length) {
  return ::ftruncate(static_cast<int>(handle), static_cast<off_t>(length)) == 0 ? 0 : errno;
}

void open_missing_standard_handles() {
  for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
      int opened = ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
      if (opened >= 0 && opened != descriptor) {
        dup2(opened, descriptor);
        ::close(opened);
      }
    }
  }
}

Handle standard_input() { return STDIN_FILENO; }
Handle standard_output() { return STDOUT_FILENO; }
Handle standard_error() { return STDERR_FILENO; }

std::int64_t read_file(Handle handle, char* bytes, std::size_t size, int& error) {
  ssize_t count = ::read(static_cast<int>(handle), bytes, size);
  if (count < 0)
    error = errno;
  return count;
}

std::int64_t write_file(Handle handle, const char* bytes, std::size_t size, int& error) {
  ssize_t count = ::write(static_cast<int>(handle), bytes, size);
  if (count < 0)
    error = errno;
  return count;
}

std::int64_t seek_to(Handle handle, std::int64_t position) {
  return ::lseek(static_cast<int>(handle), static_cast<off_t>(position), SEEK_SET);
}

std::int64_t seek_to_end(Handle handle) { return ::lseek(static_cast<int>(handle), 0, SEEK_END); }

std::int64_t position_of(Handle handle) { return ::lseek(static_cast<int>(handle), 0, SEEK_CUR); }

bool is_terminal(Handle handle) { return ::isatty(static_cast<int>(handle)) == 1; }

bool standard_streams_are_text() { return false; }

void install_signal_handlers(SignalHandler handler) {
  installed_handler = handler;
  install(SIGFPE);
  install(SIGABRT);
  // A signal ignored when the run starts stays ignored, as nohup asks for SIGHUP; SIGTERM is
  // always handled. Every other signal whose default would end the process ends the run as a
  // termination request does, so that the page is cut back to whole records: the timers', the
  // user's, a CPU or file-size limit (whose write then fails, and ends the run as a failed write
  // does) and a pipe whose reader is gone.
  for (int number : {SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                     SIGXCPU, SIGXFSZ, SIGPIPE}) {
    if (!is_ignored(number))
      install(number);
  }
  install(SIGTERM);
}

void abort_process() {
  std::signal(SIGABRT, SIG_DFL);
  std::abort();
}

void exit_process(int status) { ::_exit(status); }

} // namespace records::platform
