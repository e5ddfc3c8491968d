#pragma once
// Task<T>: the game's coroutine type. Single-threaded, on the frame loop.
//
// - Eager: calling a coroutine runs it to its first suspension before the call returns.
// - Awaiting a task that has finished continues at once; otherwise the awaiting coroutine
//   resumes (symmetric transfer) right when the task finishes, inside the same frame step.
// - The Task object owns a finished coroutine frame. Dropping a Task whose coroutine still runs
//   detaches it: the frame frees itself when it ends, and its outcome reaches nobody.
// - `Forget()` detaches and logs an escaping exception as one unhandled error line (not an
//   OperationCancelled raised while the scene is torn down).
// - A member coroutine of a Component keeps that component alive (shared ownership) until it
//   ends, so `this` never dangles; touching engine state of a destroyed object still throws
//   MissingReferenceError, which ends the sequence like any other exception.
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
template <class T = void>
class Task;

namespace detail {

/// Logs an exception that escaped a forgotten task.
void LogUnhandledTaskException(std::exception_ptr e);
/// The shared owner of `candidate` when it is a scene component, else empty.
std::shared_ptr<const void> KeepAliveOf(const Component* candidate);

template <class First>
std::shared_ptr<const void> KeepAliveFromFirst(First& first) {
  using Bare = std::remove_cvref_t<First>;
  if constexpr (std::is_base_of_v<Component, Bare>) return KeepAliveOf(&first);
  else return {};
}

struct PromiseBase {
  std::coroutine_handle<> continuation;
  std::exception_ptr exception;
  std::shared_ptr<const void> keepAlive;
  bool done = false;
  bool detached = false;
  bool logUnhandled = false;

  PromiseBase() = default;
  // For a member coroutine the first parameter is the object itself.
  template <class First, class... Rest>
  explicit PromiseBase(First& first, Rest&...) : keepAlive(KeepAliveFromFirst(first)) {}

  std::suspend_never initial_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { exception = std::current_exception(); }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      PromiseBase& p = h.promise();
      p.done = true;
      std::coroutine_handle<> next = p.continuation ? p.continuation : std::noop_coroutine();
      if (p.detached) {
        if (p.exception && p.logUnhandled) LogUnhandledTaskException(p.exception);
        h.destroy();
      }
      return next;
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
 public:
  struct promise_type : detail::PromiseBase {
    using detail::PromiseBase::PromiseBase;
    std::optional<T> value;
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    template <class U>
    void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) { Release(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  ~Task() { Release(); }

  /// A task that has already finished with `value`.
  static Task FromResult(T value) { co_return value; }

  bool IsValid() const { return static_cast<bool>(h_); }
  bool IsCompleted() const { return !h_ || h_.promise().done; }
  bool IsFaulted() const { return h_ && h_.promise().done && h_.promise().exception; }
  /// The result of a finished task (rethrows its exception). Throws std::logic_error while it runs.
  T& Result() {
    Check();
    if (h_.promise().exception) std::rethrow_exception(h_.promise().exception);
    return *h_.promise().value;
  }
  /// Fire and forget: the coroutine runs on by itself; an escaping exception becomes an error line.
  void Forget() { Detach(true); }

  bool await_ready() const noexcept { return IsCompleted(); }
  void await_suspend(std::coroutine_handle<> awaiting) noexcept { h_.promise().continuation = awaiting; }
  T await_resume() {
    Check();
    if (h_.promise().exception) std::rethrow_exception(h_.promise().exception);
    return std::move(*h_.promise().value);
  }

 private:
  explicit Task(Handle h) : h_(h) {}
  void Check() const {
    if (!h_) throw std::logic_error("Task: reading the result of an empty task");
    if (!h_.promise().done) throw std::logic_error("Task: the task has not finished yet");
  }
  void Detach(bool log) {
    if (!h_) return;
    auto h = std::exchange(h_, {});
    if (h.promise().done) {
      if (log && h.promise().exception) detail::LogUnhandledTaskException(h.promise().exception);
      h.destroy();
    } else {
      h.promise().detached = true;
      h.promise().logUnhandled = log;
    }
  }
  void Release() { Detach(false); }
  Handle h_{};
};

template <>
class [[nodiscard]] Task<void> {
 public:
  struct promise_type : detail::PromiseBase {
    using detail::PromiseBase::PromiseBase;
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    void return_void() noexcept {}
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) { Release(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  ~Task() { Release(); }

  /// A task that has already finished.
  static Task CompletedTask() { co_return; }

  bool IsValid() const { return static_cast<bool>(h_); }
  /// An empty task counts as completed.
  bool IsCompleted() const { return !h_ || h_.promise().done; }
  bool IsFaulted() const { return h_ && h_.promise().done && h_.promise().exception; }
  /// Rethrows the exception of a finished task; throws std::logic_error while it runs.
  void Result() const {
    if (h_ && !h_.promise().done) throw std::logic_error("Task: the task has not finished yet");
    if (h_ && h_.promise().exception) std::rethrow_exception(h_.promise().exception);
  }
  void Forget() { Detach(true); }

  bool await_ready() const noexcept { return IsCompleted(); }
  void await_suspend(std::coroutine_handle<> awaiting) noexcept { h_.promise().continuation = awaiting; }
  void await_resume() const { Result(); }

 private:
  explicit Task(Handle h) : h_(h) {}
  void Detach(bool log) {
    if (!h_) return;
    auto h = std::exchange(h_, {});
    if (h.promise().done) {
      if (log && h.promise().exception) detail::LogUnhandledTaskException(h.promise().exception);
      h.destroy();
    } else {
      h.promise().detached = true;
      h.promise().logUnhandled = log;
    }
  }
  void Release() { Detach(false); }
  Handle h_{};
};

}  // namespace engine
