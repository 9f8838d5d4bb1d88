// The kit's files on POSIX systems.
#include "system/file_system.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <initializer_list>
#include <limits.h>
#include <optional>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit::file_system {

namespace {

Kind kind_of_mode(mode_t mode) {
  if (S_ISREG(mode))
    return Kind::regular;
  if (S_ISLNK(mode))
    return Kind::link;
  return S_ISDIR(mode) ? Kind::folder : Kind::other;
}

Error last_error() { return {errno}; }

Error close_keeping(int descriptor, Error error) {
  if (::close(descriptor) != 0 && !error)
    error = last_error();
  return error;
}

// The signals whose default ends the kit and which come from outside it, and the real-time
// signals after them; not SIGXFSZ, since a file-size limit is a failed write and said as one, nor
// the faults of the kit's own (SIGSEGV, SIGBUS, SIGILL), which stay crashes that a core dump and
// the sanitizers see as they are.
constexpr int kEndingSignals[] = {
    SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
    SIGPROF,   SIGXCPU, SIGPIPE, SIGABRT, SIGFPE,  SIGSYS,  SIGTRAP,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

template <typename Visit> void for_each_ending_signal(Visit visit) {
  for (int number : kEndingSignals)
    visit(number);
#ifdef SIGRTMIN
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number)
    visit(number);
#endif
}

// The partial file, for the signal handlers: its path while it exists and is not in its place.
char partial_path[PATH_MAX];
volatile std::sig_atomic_t partial_exists = 0;

// Holds the ending signals back while the partial file comes or goes, so that a handler never
// finds a path that names no file of the kit's, or misses one that does.
class EndingSignalsHeld {
public:
  EndingSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for_each_ending_signal([&](int number) { sigaddset(&held, number); });
    pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
  sigset_t before_;
};

void forget_partial(const std::string& path) {
  if (partial_exists != 0 && path == partial_path)
    partial_exists = 0;
}

// Removes the partial file, then ends the kit by the signal's own default action, once the
// handler returns and the signal is no longer held. The kit's own threads hold every signal back
// (posix_thread.h), so this runs on the thread that writes the partial file.
void on_ending_signal(int number) {
  if (partial_exists != 0)
    ::unlink(partial_path);
  std::signal(number, SIG_DFL);
  std::raise(number);
}

// At a CPU limit's hard value the system ends the kit by SIGKILL, which no handler sees. Where no
// soft value comes first with its SIGXCPU (prlimit --cpu=N sets the two alike), a timer of the
// process's CPU time raises SIGXCPU a little before the hard value.
void warn_before_the_cpu_limit() {
#ifdef __linux__
  rlimit cpu;
  if (getrlimit(RLIMIT_CPU, &cpu) != 0 || cpu.rlim_max == RLIM_INFINITY ||
      cpu.rlim_cur < cpu.rlim_max)
    return;
  // The system's tally of CPU time and the clock's differ by a few ticks.
  constexpr long long kMarginNs = 250'000'000;
  const long long at = static_cast<long long>(cpu.rlim_max) * 1'000'000'000 - kMarginNs;
  sigevent event;
  std::memset(&event, 0, sizeof event);
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGXCPU;
  timer_t timer;
  if (at <= 0 || timer_create(CLOCK_PROCESS_CPUTIME_ID, &event, &timer) != 0)
    return;
  itimerspec when;
  std::memset(&when, 0, sizeof when);
  when.it_value.tv_sec = static_cast<time_t>(at / 1'000'000'000);
  when.it_value.tv_nsec = static_cast<long>(at % 1'000'000'000);
  timer_settime(timer, TIMER_ABSTIME, &when, nullptr);
#endif
}

// Puts the folder's entry of a file renamed into it on the disk. The rename is done by then, so
// nothing here can fail the write: a folder that cannot be opened or synced (one the kit may write
// but not read, a file system that syncs no folders) leaves the entry to the system.
void sync_folder_of(const std::string& path) {
  std::size_t separator = path.find_last_of('/');
  std::string folder = separator == std::string::npos ? "." : path.substr(0, separator + 1);
  int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0)
    return;
  ::fsync(descriptor);
  ::close(descriptor);
}

} // namespace

std::string Error::text() const { return std::strerror(number); }

bool Error::already_exists() const { return number == EEXIST; }

bool Error::folder_missing() const { return number == ENOENT || number == ENOTDIR; }

bool Error::denied() const { return number == EACCES || number == EPERM || number == EROFS; }

Kind kind_of(const std::string& path, Error& error) {
  struct stat status;
  error = {};
  if (::lstat(path.c_str(), &status) == 0)
    return kind_of_mode(status.st_mode);
  if (errno != ENOENT)
    error = last_error();
  return Kind::missing;
}

Error open_to_read(const std::string& path, File& file, Kind& kind) {
  // Opening without blocking, so that a FIFO named as an input is refused rather than waited on.
  int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    kind = errno == ENOENT ? Kind::missing : Kind::other;
    return last_error();
  }
  struct stat status;
  if (::fstat(descriptor, &status) != 0)
    return close_keeping(descriptor, last_error());
  kind = kind_of_mode(status.st_mode);
  if (kind != Kind::regular)
    return close_keeping(descriptor, {});
  file.handle = descriptor;
  return {};
}

Error read_some(File file, char* into, std::size_t size, std::size_t& count) {
  for (;;) {
    ssize_t read = ::read(static_cast<int>(file.handle), into, size);
    if (read >= 0) {
      count = static_cast<std::size_t>(read);
      return {};
    }
    if (errno != EINTR)
      return last_error();
  }
}

void close(File file) { ::close(static_cast<int>(file.handle)); }

Error create_new(const std::string& path, File& file) {
  if (path.size() >= sizeof partial_path)
    return {ENAMETOOLONG};
  EndingSignalsHeld held;
  int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0)
    return last_error();
  std::memcpy(partial_path, path.c_str(), path.size() + 1);
  partial_exists = 1;
  file.handle = descriptor;
  return {};
}

namespace {

// Writes every byte, from `offset` where there is one, else at the end of what was written.
Error write_every_byte(File file, std::optional<std::uint64_t> offset, std::string_view bytes) {
  const int descriptor = static_cast<int>(file.handle);
  while (!bytes.empty()) {
    ssize_t count =
        offset ? ::pwrite(descriptor, bytes.data(), bytes.size(), static_cast<off_t>(*offset))
               : ::write(descriptor, bytes.data(), bytes.size());
    if (count > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(count));
      if (offset)
        *offset += static_cast<std::uint64_t>(count);
    } else if (count == 0 || errno != EINTR) {
      return count < 0 ? last_error() : Error{EIO};
    }
  }
  return {};
}

} // namespace

Error write_all(File file, std::string_view bytes) {
  return write_every_byte(file, std::nullopt, bytes);
}

Error write_all_at(File file, std::uint64_t offset, std::string_view bytes) {
  return write_every_byte(file, offset, bytes);
}

void start_writeback(File file, std::uint64_t offset, std::uint64_t length) {
#ifdef __linux__
  // Only a hint: a failure shows when the file is synced.
  ::sync_file_range(static_cast<int>(file.handle), static_cast<off_t>(offset),
                    static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
#else
  (void)file, (void)offset, (void)length;
#endif
}

Error sync_and_close(File file) {
  const int descriptor = static_cast<int>(file.handle);
  return close_keeping(descriptor, ::fsync(descriptor) != 0 ? last_error() : Error{});
}

void abandon(File file, const std::string& path) {
  ::close(static_cast<int>(file.handle));
  remove(path);
}

Error replace(const std::string& from, const std::string& to) {
  struct stat status;
  if (::stat(to.c_str(), &status) == 0 && ::chmod(from.c_str(), status.st_mode & 07777) != 0)
    return last_error();
  {
    EndingSignalsHeld held;
    if (::rename(from.c_str(), to.c_str()) != 0)
      return last_error();
    forget_partial(from);
  }
  sync_folder_of(to);
  return {};
}

Error remove(const std::string& path) {
  EndingSignalsHeld held;
  if (::unlink(path.c_str()) != 0)
    return last_error();
  forget_partial(path);
  return {};
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat first, second;
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void remove_partial_file() {
  EndingSignalsHeld held;
  if (partial_exists != 0)
    ::unlink(partial_path);
  partial_exists = 0;
}

void remove_partial_file_on_signals() {
  for_each_ending_signal([](int number) {
    struct sigaction current;
    if (sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
      return; // ignored when the kit started, as under nohup: it stays so
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = on_ending_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(number, &action, nullptr);
  });
  std::signal(SIGXFSZ, SIG_IGN);
  warn_before_the_cpu_limit();
}

} // namespace kit::file_system
