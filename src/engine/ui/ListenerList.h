#pragma once
// An ordered list of callbacks for one UI notice (a click, a changed value).
//
// Listeners run in the order they were added; the same function added twice runs twice. A
// notice runs over the listeners present when it began: one added meanwhile runs from the next
// notice. A listener that throws ends the notice there; the error reaches whoever raised it.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class ListenerList {
 public:
  using Listener = std::function<void(Args...)>;

  /// Appends `listener` behind the others; an empty function adds nothing. Kept for the list's life.
  void AddListener(Listener listener) {
    if (listener) listeners_.push_back(std::move(listener));
  }
  /// Drops every listener (a notice under way still finishes its own copy).
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t Count() const { return listeners_.size(); }
  /// Calls every listener with `args`, in order.
  void Invoke(Args... args) const {
    const std::vector<Listener> now = listeners_;
    for (const Listener& l : now) l(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace engine
