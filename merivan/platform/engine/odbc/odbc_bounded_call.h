#pragma once
// Calls into a driver that may never return (a server that stopped
// answering in the middle of a result) or may fault (psqlODBC reads a null
// pointer in SQLFetch when the server dies under it): each runs on a thread
// of its own while the caller waits at most a bound. A call past the bound,
// or one that faulted, is left to that thread for good, together with what
// it needs (the connection's handles), so nothing the driver may still
// touch is ever freed under it, and the export ends with a message and the
// lines it made.
#include <sql.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace merivan::engine::odbc {

enum class CallOutcome { kReturned, kTimedOut, kFaulted };

class BoundedCaller {
 public:
  // `keepAlive` stays with the thread when a call is left to it. Without a
  // thread (the system would not start one) calls run on the caller's own.
  BoundedCaller(std::chrono::milliseconds bound, std::shared_ptr<const void> keepAlive);
  ~BoundedCaller();
  BoundedCaller(const BoundedCaller&) = delete;
  BoundedCaller& operator=(const BoundedCaller&) = delete;

  // Runs `call`; its result in `rc` when it returned.
  CallOutcome Run(std::function<SQLRETURN()> call, SQLRETURN& rc);
  // Run in two halves, so that the caller can work while the call runs:
  // Start hands `call` to the thread (or, without one, runs it at once),
  // Wait gives its outcome, bounded from the start. One call at a time.
  void Start(std::function<SQLRETURN()> call);
  CallOutcome Wait(SQLRETURN& rc);

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::function<SQLRETURN()> call;  // the call waiting to run, empty when none
    std::optional<SQLRETURN> result;
    bool stop = false;
    bool abandoned = false;
    std::atomic<bool> faulted{false};  // set by the fault handler, on the thread
  };
  static void Serve(std::shared_ptr<State> state, std::shared_ptr<const void> keepAlive);

  std::chrono::milliseconds bound_;
  std::chrono::steady_clock::time_point deadline_;  // of the started call
  bool started_ = false;                             // a call was started and not waited for
  SQLRETURN inlineResult_ = SQL_ERROR;               // of a call run without the thread
  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace merivan::engine::odbc
