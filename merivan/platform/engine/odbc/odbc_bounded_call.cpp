#include "merivan/platform/engine/odbc/odbc_bounded_call.h"

#include <signal.h>
#include <unistd.h>

#include <vector>

#include "merivan/platform/threads/signal_free_thread.h"

namespace merivan::engine::odbc {

namespace {

// The flag of the call running on this thread, while it runs in the driver.
thread_local std::atomic<bool>* tCallFault = nullptr;

// The handlers the process had before ours: a fault outside a driver call
// goes to them. Written once, before any thread could fault.
struct sigaction gPreviousSegv;
struct sigaction gPreviousBus;

void OnFault(int signal, siginfo_t*, void*) {
  if (std::atomic<bool>* fault = tCallFault) {
    // A fault in the driver: tell the waiting caller and stop this thread
    // where it is, keeping whatever the driver held.
    fault->store(true);
    for (;;) pause();
  }
  // Not ours: the fault happens again on return, under the former handler.
  sigaction(signal, signal == SIGSEGV ? &gPreviousSegv : &gPreviousBus, nullptr);
}

void InstallFaultHandler() {
  static const bool installed = [] {
    struct sigaction action = {};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &gPreviousSegv);
    sigaction(SIGBUS, &action, &gPreviousBus);
    return true;
  }();
  (void)installed;
}

// A stack of the calling thread's own for the fault handler: a driver that
// overflowed the thread's stack faults with none left to handle it on.
class HandlerStack {
 public:
  HandlerStack() : memory_(kBytes) {
    stack_t stack = {};
    stack.ss_sp = memory_.data();
    stack.ss_size = memory_.size();
    installed_ = sigaltstack(&stack, &previous_) == 0;
  }
  // The thread's former one comes back (a sanitizer's, which it frees itself).
  ~HandlerStack() {
    if (installed_) sigaltstack(&previous_, nullptr);
  }
  HandlerStack(const HandlerStack&) = delete;
  HandlerStack& operator=(const HandlerStack&) = delete;

 private:
  static constexpr size_t kBytes = 64 * 1024;
  std::vector<char> memory_;
  stack_t previous_ = {};
  bool installed_ = false;
};

// How often a waiting caller looks for a fault of the call.
constexpr std::chrono::milliseconds kFaultCheck{50};

}  // namespace

BoundedCaller::BoundedCaller(std::chrono::milliseconds bound, std::shared_ptr<const void> keepAlive)
    : bound_(bound), state_(std::make_shared<State>()) {
  InstallFaultHandler();
  // Without a thread to spare the calls run unbounded rather than not at all.
  thread_ = platform::SignalFreeThread([state = state_, keepAlive = std::move(keepAlive)] { Serve(state, keepAlive); });
}

BoundedCaller::~BoundedCaller() {
  if (!thread_.joinable()) return;
  // A call still running (the caller gave up on its rows early) may end
  // within the bound; past it, it is left to the thread.
  if (started_) {
    SQLRETURN ignored;
    Wait(ignored);
  }
  bool abandoned;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    abandoned = state_->abandoned;
    state_->stop = true;
  }
  state_->changed.notify_all();
  if (abandoned) {
    thread_.detach();  // it holds the state and the handles until the process ends
  } else {
    thread_.join();
  }
}

CallOutcome BoundedCaller::Run(std::function<SQLRETURN()> call, SQLRETURN& rc) {
  Start(std::move(call));
  return Wait(rc);
}

void BoundedCaller::Start(std::function<SQLRETURN()> call) {
  started_ = true;
  deadline_ = std::chrono::steady_clock::now() + bound_;
  if (!thread_.joinable()) {
    inlineResult_ = call();
    return;
  }
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->result.reset();
  state_->call = std::move(call);
  state_->changed.notify_all();
}

CallOutcome BoundedCaller::Wait(SQLRETURN& rc) {
  started_ = false;
  if (!thread_.joinable()) {
    rc = inlineResult_;
    return CallOutcome::kReturned;
  }
  std::unique_lock<std::mutex> lock(state_->mutex);
  while (!state_->result) {
    if (state_->faulted.load()) {
      state_->abandoned = true;
      return CallOutcome::kFaulted;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline_) {
      state_->abandoned = true;
      return CallOutcome::kTimedOut;
    }
    state_->changed.wait_for(lock, std::min<std::chrono::steady_clock::duration>(kFaultCheck, deadline_ - now));
  }
  rc = *state_->result;
  return CallOutcome::kReturned;
}

void BoundedCaller::Serve(std::shared_ptr<State> state, [[maybe_unused]] std::shared_ptr<const void> keepAlive) {
  const HandlerStack handlerStack;
  std::unique_lock<std::mutex> lock(state->mutex);
  while (true) {
    state->changed.wait(lock, [&state] { return state->stop || state->call; });
    if (state->abandoned) {
      // A call came back after its caller gave up: keep everything it used.
      state->changed.wait(lock, [] { return false; });
    }
    if (state->stop) return;
    const std::function<SQLRETURN()> call = std::move(state->call);
    state->call = nullptr;
    lock.unlock();
    tCallFault = &state->faulted;
    const SQLRETURN rc = call();
    tCallFault = nullptr;
    lock.lock();
    state->result = rc;
    state->changed.notify_all();
  }
}

}  // namespace merivan::engine::odbc
