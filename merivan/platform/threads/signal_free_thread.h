#pragma once
// A thread of our own that never takes a signal sent to the process: the
// program's handlers (a prompt's Ctrl-C, a terminal's hang-up) must run on
// the main thread. The signals of a fault in the thread itself stay open: a
// fault under a blocked one kills the process before any handler runs.
#include <pthread.h>
#include <signal.h>

#include <initializer_list>
#include <system_error>
#include <thread>
#include <utility>

namespace merivan::platform {

// Our threads only share work the caller can do alone, so a thread the
// system cannot start now (EAGAIN: no room for its stack under a low
// address-space limit, too many threads) is no failure: the thread returned
// is then empty (not joinable) and the caller does the work itself.
template <typename Run>
std::thread SignalFreeThread(Run&& run) {
  sigset_t all, previous;
  sigfillset(&all);
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigdelset(&all, fault);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  std::thread thread;
  try {
    thread = std::thread(std::forward<Run>(run));
  } catch (const std::system_error&) {
    // Left empty: see above.
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return thread;
}

}  // namespace merivan::platform
