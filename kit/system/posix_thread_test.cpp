// A thread of the kit's own holds back every signal that would end the kit.
#include "system/posix_thread.h"

#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The handler that removes the partial file runs on the thread that makes and renames it, which
// holds the signals back meanwhile; a thread of the kit's own must never take one instead.
TEST(KitThread, HoldsBackEverySignalThatWouldEndTheKit) {
  sigset_t held;
  sigemptyset(&held);
  std::thread thread = kit::start_thread([&held] { pthread_sigmask(SIG_BLOCK, nullptr, &held); });
  thread.join();
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                     SIGPROF, SIGXCPU, SIGPIPE, SIGABRT})
    EXPECT_TRUE(sigismember(&held, number)) << strsignal(number);
  sigset_t own;
  pthread_sigmask(SIG_BLOCK, nullptr, &own);
  EXPECT_FALSE(sigismember(&own, SIGINT)) << "the maker's own mask is as it was";
}

} // namespace
