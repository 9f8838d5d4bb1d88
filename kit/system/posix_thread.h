// A thread of the kit's own, where the kit has threads (POSIX). No signal goes to it: an ending
// signal finds the thread that holds it back while the partial file comes or goes
// (file_system_posix.cpp). A thread starts with the signals its maker holds back held back for
// good.
#pragma once

#include <functional>
#include <thread>

#include <pthread.h>
#include <signal.h>

namespace kit {

// Throws std::system_error where no thread can start.
inline std::thread start_thread(std::function<void()> work) {
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  struct Restore {
    sigset_t& before;
    ~Restore() { pthread_sigmask(SIG_SETMASK, &before, nullptr); }
  } restore{before};
  return std::thread(std::move(work));
}

} // namespace kit
