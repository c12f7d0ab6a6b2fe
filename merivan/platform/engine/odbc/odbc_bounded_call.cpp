#include "merivan/platform/engine/odbc/odbc_bounded_call.h"

#include <system_error>

namespace merivan::engine::odbc {

BoundedCaller::BoundedCaller(std::chrono::milliseconds bound, std::shared_ptr<const void> keepAlive)
    : bound_(bound), state_(std::make_shared<State>()) {
  try {
    thread_ = std::thread(Serve, state_, std::move(keepAlive));
  } catch (const std::system_error&) {
    // No thread to spare: the calls run unbounded rather than not at all.
  }
}

BoundedCaller::~BoundedCaller() {
  if (!thread_.joinable()) return;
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

std::optional<SQLRETURN> BoundedCaller::Run(const std::function<SQLRETURN()>& call) {
  if (!thread_.joinable()) return call();
  std::unique_lock<std::mutex> lock(state_->mutex);
  state_->result.reset();
  state_->call = call;
  state_->changed.notify_all();
  if (!state_->changed.wait_for(lock, bound_, [this] { return state_->result.has_value(); })) {
    state_->abandoned = true;
    return std::nullopt;
  }
  return state_->result;
}

void BoundedCaller::Serve(std::shared_ptr<State> state, [[maybe_unused]] std::shared_ptr<const void> keepAlive) {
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
    const SQLRETURN rc = call();
    lock.lock();
    state->result = rc;
    state->changed.notify_all();
  }
}

}  // namespace merivan::engine::odbc
