#include "app/input/TouchTracker.h"

#include <algorithm>

namespace app {

int TouchTracker::FreeFingerId() const {
  for (int id = 0;; ++id) {
    const bool taken = std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.fingerId == id; });
    if (!taken) return id;
  }
}

engine::InputSnapshot TouchTracker::Update(const InputFrame& input) {
  using engine::TouchPhase;
  // Last frame's Ended touches are gone; touches that lifted meanwhile report Ended now.
  std::erase_if(held_, [](const Held& h) { return h.phase == TouchPhase::Ended; });
  for (Held& h : held_) {
    h.phase = h.lifted ? TouchPhase::Ended : TouchPhase::Stationary;
    h.lifted = false;
  }

  // A press begun in this frame keeps its Began and ends in the next one.
  auto end = [](Held& h) {
    if (h.phase == TouchPhase::Began) h.lifted = true;
    else h.phase = TouchPhase::Ended;
  };
  // The pointer's press still under way, or nullptr.
  auto pressOf = [&](std::int64_t pointer) -> Held* {
    for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
      if (it->pointer == pointer && it->phase != TouchPhase::Ended && !it->lifted) return &*it;
    }
    return nullptr;
  };
  for (const PointerEvent& e : input.pointerEvents) {
    Held* held = pressOf(e.pointer);
    switch (e.phase) {
      case PointerPhase::Down:
        if (held != nullptr) end(*held);  // a release we never saw: the old press ends now
        held_.push_back({e.pointer, FreeFingerId(), e.position, TouchPhase::Began, false});
        break;
      case PointerPhase::Move:
        if (held == nullptr) break;  // the mouse moving with no button held
        held->position = e.position;
        if (held->phase == TouchPhase::Stationary) held->phase = TouchPhase::Moved;
        break;
      case PointerPhase::Up:
        if (held == nullptr) break;
        held->position = e.position;
        end(*held);
        break;
    }
  }

  // Whatever the window no longer holds has ended, whether or not its release arrived.
  for (Held& h : held_) {
    if (h.phase == TouchPhase::Ended || h.lifted) continue;
    const bool stillDown =
        h.pointer == kMousePointer
            ? input.mouseLeftDown
            : std::any_of(input.touchesDown.begin(), input.touchesDown.end(),
                          [&](const TouchPoint& t) { return t.pointer == h.pointer; });
    if (!stillDown) end(h);
  }

  engine::InputSnapshot snapshot;
  snapshot.mousePosition = input.mousePosition;
  // The mouse fields follow the mouse's touch, so a click within one frame is seen as held for
  // that frame, as the touch is.
  snapshot.mouseButtonDown = input.mouseLeftDown;
  for (const Held& h : held_) {
    snapshot.touches.push_back({h.fingerId, h.position, h.phase});
    if (h.pointer == kMousePointer && h.phase == TouchPhase::Began) snapshot.mouseButtonDown = true;
  }
  // The window drops the mouse events the system makes up from fingers; code that follows the
  // mouse (the touch dispatcher on the desktop) still sees the first finger, while no mouse
  // button is held.
  if (!snapshot.mouseButtonDown) {
    for (const Held& h : held_) {
      if (h.pointer != kMousePointer && h.phase != TouchPhase::Ended) {
        snapshot.mousePosition = h.position;
        snapshot.mouseButtonDown = true;
        break;
      }
    }
  }
  return snapshot;
}

}  // namespace app
