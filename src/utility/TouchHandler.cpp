/*
 * Turns polled input into press edges by comparing each frame with inTouch, which carries the
 * previous frame's state. A published callback list is never modified: Subscribe swaps in a longer
 * copy, while OnFrame walks the pointers it took at its start, so a callback can subscribe without
 * disturbing the loop that is running it.
 */
#include "utility/TouchHandler.h"

#include "engine/input/Host.h"
#include "engine/input/Input.h"

namespace Vellicor {

template <class F>
void TouchHandler::Append(List<F>& list, F callback) {
  if (!callback) return;
  auto next = std::make_shared<std::vector<F>>();
  if (list) {
    // Copy assignment into a vector with enough capacity keeps its storage, so the push_back below
    // needs no second allocation.
    next->reserve(list->size() + 1);
    *next = *list;
  }
  next->push_back(std::move(callback));
  list = std::move(next);
}

TouchHandler& TouchHandler::Subscribe(StartCallback startTouchCallback, UpdateCallback touchUpdateCallback,
                                      StopCallback stopTouchCallback) {
  subscribed = true;
  Append(startTouch, std::move(startTouchCallback));
  Append(touchUpdate, std::move(touchUpdateCallback));
  Append(stopTouch, std::move(stopTouchCallback));
  return *this;
}

void TouchHandler::Unscbscribe() { subscribed = false; }

void TouchHandler::OnFrame() {
  if (!subscribed) return;

  // Held by the poll: a callback that subscribes more replaces the members, not these.
  const auto starts = startTouch;
  const auto updates = touchUpdate;
  const auto stops = stopTouch;

  const int touchCount = engine::Input::TouchCount();
  const bool pressed = touchCount > 0 || engine::Input::GetMouseButton(0);

  if (pressed) {
    engine::Vector2 position = engine::Input::MousePosition();
    if (!engine::Host::IsEditor() && touchCount > 0) {
      const engine::Touch first = engine::Input::GetTouch(0);
      if (first.phase == engine::TouchPhase::Ended) return;
      position = first.position;
    }
    touchPos = position;
    if (!inTouch) {
      lastPos = touchPos;
      diff = {0, 0};
      if (starts)
        for (const StartCallback& callback : *starts) callback();
    }
    // Set after the start callbacks, so if one of them throws, the next pressed frame counts as a
    // new press again.
    inTouch = true;
    // A press begun at (100, 50) and now at (130, 40) gives (30, -10).
    diff = touchPos - lastPos;
    if (updates)
      for (const UpdateCallback& callback : *updates) callback(true);
    return;
  }

  if (inTouch && stops)
    for (const StopCallback& callback : *stops) callback();
  inTouch = false;
  if (updates)
    for (const UpdateCallback& callback : *updates) callback(false);
}

}  // namespace Vellicor
