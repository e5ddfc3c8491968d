#pragma once
// CompletionSource<T>: a task that a callback completes (SDK callbacks, tween completion,
// cancellation). Awaiters resume synchronously inside SetResult / SetException. A source
// destroyed while something still waits on it cancels those waits (OperationCancelled).
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Errors.h"

namespace engine {

namespace detail {
/// One OperationCancelled made at start and shared: cancelling also runs in teardown, when memory
/// may have run out, so it must not need any.
const std::exception_ptr& CancelledException();

template <class T>
struct CompletionState {
  std::optional<T> value;
  std::exception_ptr error;
  bool done = false;
  std::vector<std::coroutine_handle<>> waiters;
};
template <>
struct CompletionState<void> {
  std::exception_ptr error;
  bool done = false;
  std::vector<std::coroutine_handle<>> waiters;
};
}  // namespace detail

template <class T = void>
class CompletionSource {
 public:
  CompletionSource() : state_(std::make_shared<detail::CompletionState<T>>()) {}
  CompletionSource(const CompletionSource&) = delete;
  CompletionSource& operator=(const CompletionSource&) = delete;
  CompletionSource(CompletionSource&&) = default;
  CompletionSource& operator=(CompletionSource&&) = default;
  ~CompletionSource() {
    if (state_ && !state_->done) TrySetCancelled();
  }

  bool IsCompleted() const { return state_->done; }

  /// Completes the source (first call wins; later calls return false and change nothing).
  template <class U = T>
  bool TrySetResult(U&& value) requires(!std::is_void_v<T>) {
    if (state_->done) return false;
    state_->value.emplace(std::forward<U>(value));
    Complete();
    return true;
  }
  bool TrySetResult() requires(std::is_void_v<T>) {
    if (state_->done) return false;
    Complete();
    return true;
  }
  bool TrySetException(std::exception_ptr e) {
    if (state_->done) return false;
    state_->error = std::move(e);
    Complete();
    return true;
  }
  bool TrySetCancelled() { return TrySetException(detail::CancelledException()); }

  /// A task that finishes with the source. Any number of tasks may wait on one source.
  Task<T> GetTask() const { return Wait(state_); }

 private:
  struct Awaiter {
    std::shared_ptr<detail::CompletionState<T>> state;
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> h) { state->waiters.push_back(h); }
    T await_resume() {
      if (state->error) std::rethrow_exception(state->error);
      if constexpr (!std::is_void_v<T>) return *state->value;
    }
  };
  // Awaits a named awaiter: g++ 12 destroys a temporary awaiter of `co_return co_await` twice.
  static Task<T> Wait(std::shared_ptr<detail::CompletionState<T>> state) {
    Awaiter awaiter{std::move(state)};
    if constexpr (std::is_void_v<T>) {
      co_await awaiter;
    } else {
      T value = co_await awaiter;
      co_return value;
    }
  }
  void Complete() {
    state_->done = true;
    auto waiters = std::move(state_->waiters);
    state_->waiters.clear();
    auto keep = state_;  // a resumed waiter may destroy this source
    for (auto h : waiters) h.resume();
  }
  std::shared_ptr<detail::CompletionState<T>> state_;
};

}  // namespace engine
