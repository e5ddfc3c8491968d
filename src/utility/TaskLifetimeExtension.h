#pragma once
// Binding an awaitable task to the lifetime of the scene object that carries a component: the code
// that awaits the bound task sees engine::OperationCancelled as soon as that object is destroyed,
// while the work itself runs on to its end (its outcome after the cancellation reaches nobody, and
// nothing is logged). The namespace stands in for a stateless class of class-wide operations.
//
//   int found = co_await TaskLifetimeExtension::AddTo(SearchShelf(), *this);
#include <type_traits>
#include <utility>

#include "engine/async/Completion.h"
#include "engine/async/Lifetime.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"

namespace TaskLifetimeExtension {

namespace detail {

template <class T>
engine::Task<T> AlreadyCancelled() {
  engine::CompletionSource<T> source;
  source.TrySetCancelled();
  return source.GetTask();
}

inline engine::Task<void> WaitNextFrame() { co_await engine::NextFrame(); }

}  // namespace detail

/// Already cancelled when `component`'s object has been destroyed (even when `task` has finished; a
/// running task goes on unobserved); else `task` itself when it has finished; else a new task that
/// ends with `task` (its result or failure) or as cancelled at the object's destruction, whichever
/// comes first. T may be void.
template <class T>
engine::Task<T> AddTo(engine::Task<T> task, const engine::Component& component) {
  if (component.IsDestroyed()) return detail::AlreadyCancelled<T>();  // `task` is dropped, not stopped
  return engine::BindToLifetime(std::move(task), component.Object());
}

/// The next-frame wait as a bound task: it finishes in the next frame's async pass (the engine's
/// one point of the frame loop for such waits), or is cancelled by the destruction of
/// `component`'s object, whichever comes first. The given awaiter only names the wait: pass
/// `engine::NextFrame()` itself; a wait of its own is started inside the task.
inline engine::Task<void> AddTo(engine::NextFrameAwaiter awaitable, const engine::Component& component) {
  (void)awaitable;
  if (component.IsDestroyed()) return detail::AlreadyCancelled<void>();
  return AddTo(detail::WaitNextFrame(), component);
}

}  // namespace TaskLifetimeExtension
