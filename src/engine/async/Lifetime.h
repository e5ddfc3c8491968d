#pragma once
// Binding a task to a scene object's lifetime: the awaiting side sees OperationCancelled as soon
// as the object is destroyed, while the work itself runs on to its end (its outcome after the
// cancellation reaches nobody).
#include "engine/async/Task.h"
#include "engine/scene/SceneObject.h"

namespace engine {

/// Already cancelled when `object` was destroyed before; `task` itself when it has finished;
/// otherwise a new task that ends with `task` or is cancelled by the destruction, whichever
/// comes first.
Task<void> BindToLifetime(Task<void> task, SceneObject& object);

template <class T>
Task<T> BindToLifetime(Task<T> task, SceneObject& object);

}  // namespace engine

#include "engine/async/Completion.h"

namespace engine {
namespace detail {
template <class T>
Task<void> ForwardOutcome(Task<T> task, std::shared_ptr<CompletionSource<T>> source) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await task;
      source->TrySetResult();
    } else {
      T value = co_await task;
      source->TrySetResult(std::move(value));
    }
  } catch (...) {
    source->TrySetException(std::current_exception());
  }
}

template <class T>
Task<T> AwaitBound(std::shared_ptr<CompletionSource<T>> source, SceneObject* object, int listener) {
  struct Unhook {
    SceneObject* o;
    std::weak_ptr<const void> life;
    int id;
    ~Unhook() {
      if (!life.expired() && !o->IsDestroyed()) o->RemoveDestroyListener(id);
    }
  } unhook{object, object->WeakSelf(), listener};
  Task<T> waiting = source->GetTask();
  if constexpr (std::is_void_v<T>) {
    co_await waiting;
  } else {
    T value = co_await waiting;
    co_return value;
  }
}
}  // namespace detail

template <class T>
Task<T> BindToLifetime(Task<T> task, SceneObject& object) {
  if (object.IsDestroyed()) {
    task.Forget();
    return [] () -> Task<T> { throw OperationCancelled(); co_return T{}; }();
  }
  if (task.IsCompleted()) return task;
  auto source = std::make_shared<CompletionSource<T>>();
  std::weak_ptr<CompletionSource<T>> weak = source;
  const int id = object.AddDestroyListener([weak] {
    if (auto s = weak.lock()) s->TrySetCancelled();
  });
  detail::ForwardOutcome<T>(std::move(task), source).Forget();
  return detail::AwaitBound<T>(source, &object, id);
}

}  // namespace engine
