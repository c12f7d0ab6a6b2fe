#include "merivan/platform/engine/odbc/odbc_bounded_call.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace merivan::engine::odbc {
namespace {

using namespace std::chrono_literals;

TEST(BoundedCaller, ReturnsWhatTheCallReturns) {
  auto kept = std::make_shared<int>(7);
  BoundedCaller caller(2s, kept);
  for (const SQLRETURN expected : {SQL_SUCCESS, SQL_NO_DATA, SQL_ERROR}) {
    SQLRETURN rc = 99;
    EXPECT_EQ(caller.Run([expected] { return expected; }, rc), CallOutcome::kReturned);
    EXPECT_EQ(rc, expected);
  }
}

// The calls run on a thread that leaves the process's signals (a prompt's
// Ctrl-C, a hang-up) to the main thread, and still takes its own faults.
TEST(BoundedCaller, CallsTakeNoSignalOfTheProcess) {
  BoundedCaller caller(2s, nullptr);
  sigset_t blocked;
  sigemptyset(&blocked);
  SQLRETURN rc = 99;
  ASSERT_EQ(caller.Run([&blocked] { return pthread_sigmask(SIG_BLOCK, nullptr, &blocked) == 0 ? SQL_SUCCESS : SQL_ERROR; },
                       rc),
            CallOutcome::kReturned);
  ASSERT_EQ(rc, SQL_SUCCESS);
  for (const int signal : {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGPIPE}) EXPECT_TRUE(sigismember(&blocked, signal)) << signal;
  for (const int fault : {SIGSEGV, SIGBUS}) EXPECT_FALSE(sigismember(&blocked, fault)) << fault;
}

// A call that does not come back within the bound is left to its thread,
// with what it was given to keep: nothing it uses is freed under it.
TEST(BoundedCaller, LeavesACallThatOutlastsTheBound) {
  auto kept = std::make_shared<std::atomic<bool>>(false);
  std::weak_ptr<std::atomic<bool>> watch = kept;
  {
    BoundedCaller caller(100ms, kept);
    SQLRETURN rc = 99;
    auto flag = kept;
    kept.reset();
    // The call comes back only when the test lets it, long after the bound.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(caller.Run([flag, released] {
                released.wait();
                flag->store(true);
                return SQL_SUCCESS;
              },
                         rc),
              CallOutcome::kTimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);  // the bound, not the call, ended the wait
    release.set_value();
  }
  const auto still = watch.lock();
  ASSERT_TRUE(still);  // kept by the thread for good
  for (int i = 0; i < 1000 && !still->load(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(still->load());
}

// A driver that faults during a call (a null read) ends the call, not the
// process; the thread stays where it faulted.
TEST(BoundedCaller, ReportsAFaultInTheCall) {
  BoundedCaller caller(5s, nullptr);
  SQLRETURN rc = 99;
  const auto started = std::chrono::steady_clock::now();
  // The signal a null read raises, sent to the calling thread as the fault would be.
  EXPECT_EQ(caller.Run([] {
              raise(SIGSEGV);
              return SQL_SUCCESS;
            },
                       rc),
            CallOutcome::kFaulted);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
}

// Recurses until the thread's stack runs out (long before the depth ends it).
int Deeper(volatile char* previous, int depth) {
  if (depth > (1 << 30)) return 0;
  volatile char frame[4096];
  frame[0] = *previous;
  return Deeper(frame, depth + 1) + frame[0];
}

// A driver that overflows its stack faults where no stack is left for a
// handler: the handler has one of its own, so that too ends the call only.
TEST(BoundedCaller, ReportsAStackOverflowInTheCall) {
  BoundedCaller caller(5s, nullptr);
  SQLRETURN rc = 99;
  EXPECT_EQ(caller.Run([] {
              volatile char start = 0;
              return Deeper(&start, 0) > 0 ? SQL_SUCCESS : SQL_ERROR;
            },
                       rc),
            CallOutcome::kFaulted);
}

// Started, a call runs while the caller goes on; Wait gives its result.
TEST(BoundedCaller, CallRunsWhileTheCallerWorks) {
  BoundedCaller caller(5s, nullptr);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  caller.Start([released] { return released.wait_for(5s) == std::future_status::ready ? SQL_SUCCESS : SQL_ERROR; });
  release.set_value();  // the caller's own work, which the call waits for
  SQLRETURN rc = 99;
  EXPECT_EQ(caller.Wait(rc), CallOutcome::kReturned);
  EXPECT_EQ(rc, SQL_SUCCESS);
}

// A caller that goes before waiting for its call waits for it on the way
// out, within the bound, so what the call uses is not freed under it; a
// call that outlasts the bound is left to the thread with what it keeps,
// and the caller goes.
TEST(BoundedCaller, GoingWaitsForTheStartedCallWithinTheBound) {
  auto ended = std::make_shared<std::atomic<bool>>(false);
  {
    BoundedCaller caller(5s, nullptr);
    caller.Start([ended] {
      std::this_thread::sleep_for(100ms);
      ended->store(true);
      return SQL_SUCCESS;
    });
  }
  EXPECT_TRUE(ended->load());

  auto kept = std::make_shared<int>(0);
  std::weak_ptr<int> watch = kept;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  const auto started = std::chrono::steady_clock::now();
  {
    BoundedCaller caller(100ms, kept);
    kept.reset();
    caller.Start([released] { return released.wait_for(30s) == std::future_status::ready ? SQL_SUCCESS : SQL_ERROR; });
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);  // the bound, not the call, ended the wait
  EXPECT_TRUE(watch.lock());  // kept by the thread for good
  release.set_value();
}

}  // namespace
}  // namespace merivan::engine::odbc
