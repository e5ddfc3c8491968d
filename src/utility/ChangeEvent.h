#pragma once
// A typed change notice with an ordered list of listeners (see Action.h for how listeners are
// identified). The list is never changed in place: every add or remove builds a new one, so a
// notice in progress keeps running over the list it started with, and listeners may add, remove or
// even destroy the event while they run. Main thread only.
#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "utility/Action.h"

namespace Vellicor {

template <class T>
class ChangeEvent {
 public:
  /// An event without listeners.
  ChangeEvent() = default;

  /// Calls every listener with `arg`, in the order added, over the list as it stood when the call
  /// began. A listener that throws ends the notice; the exception reaches the caller.
  void Invoke(const T& arg) const {
    const auto actions = _actions;  // keeps the starting list alive whatever the listeners do
    if (!actions) return;
    for (const Action<T>& action : *actions) action(arg);
  }

  /// Appends `action` (again, when it is already there: it then runs twice); no action adds nothing.
  void AddListener(Action<T> action) {
    if (!action) return;
    auto next = std::make_shared<std::vector<Action<T>>>();
    if (_actions) {
      next->reserve(_actions->size() + 1);
      *next = *_actions;
    }
    next->push_back(std::move(action));
    _actions = std::move(next);
  }

  /// Removes the most recently added action equal to `action`; an absent action or no action changes nothing.
  void RemoveListener(const Action<T>& action) {
    if (!action || !_actions) return;
    const auto found = std::find(_actions->rbegin(), _actions->rend(), action);
    if (found == _actions->rend()) return;
    auto next = std::make_shared<std::vector<Action<T>>>();
    next->reserve(_actions->size() - 1);
    const auto removed = std::prev(found.base());
    next->insert(next->end(), _actions->begin(), removed);
    next->insert(next->end(), std::next(removed), _actions->end());
    _actions = std::move(next);
  }

  /// AddListener on `ev`; returns `ev` itself, not a copy.
  friend ChangeEvent& operator+(ChangeEvent& ev, Action<T> action) {
    ev.AddListener(std::move(action));
    return ev;
  }
  /// RemoveListener on `ev`; returns `ev` itself, not a copy.
  friend ChangeEvent& operator-(ChangeEvent& ev, const Action<T>& action) {
    ev.RemoveListener(action);
    return ev;
  }
  /// The same as `ev + action`.
  ChangeEvent& operator+=(Action<T> action) { return *this + std::move(action); }
  /// The same as `ev - action`.
  ChangeEvent& operator-=(const Action<T>& action) { return *this - action; }

 private:
  std::shared_ptr<const std::vector<Action<T>>> _actions;
};

}  // namespace Vellicor
