#include "app/input/TouchTracker.h"

#include <algorithm>

namespace app {
namespace {

using engine::TouchPhase;

bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled; }

}  // namespace

int TouchTracker::FreeFingerId() const {
  for (int id = 0;; ++id) {
    const bool taken = std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.fingerId == id; });
    if (!taken) return id;
  }
}

engine::InputSnapshot TouchTracker::Update(const InputFrame& input) {
  // Last frame's ended touches are gone; touches that ended meanwhile report it now.
  std::erase_if(held_, [](const Held& h) { return IsOver(h.phase); });
  for (Held& h : held_) {
    h.phase = h.ending.value_or(TouchPhase::Stationary);
    h.ending.reset();
  }

  // A press begun in this frame keeps its Began and ends in the next one.
  auto end = [](Held& h, TouchPhase how) {
    if (h.phase == TouchPhase::Began) h.ending = how;
    else h.phase = how;
  };
  auto live = [](const Held& h) { return !IsOver(h.phase) && !h.ending; };
  // The pointer's press still under way, or nullptr.
  auto pressOf = [&](std::int64_t pointer) -> Held* {
    for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
      if (it->pointer == pointer && live(*it)) return &*it;
    }
    return nullptr;
  };
  for (const PointerEvent& e : input.pointerEvents) {
    if (e.phase == PointerPhase::Cancel) {
      for (Held& h : held_) {
        if (live(h)) end(h, TouchPhase::Cancelled);
      }
      continue;
    }
    Held* held = pressOf(e.pointer);
    switch (e.phase) {
      case PointerPhase::Down:
        if (held != nullptr) end(*held, TouchPhase::Ended);  // a release we never saw: the old press ends now
        held_.push_back({e.pointer, FreeFingerId(), e.position, TouchPhase::Began, std::nullopt});
        break;
      case PointerPhase::Move:
        if (held == nullptr) break;  // the mouse moving with no button held
        held->position = e.position;
        if (held->phase == TouchPhase::Stationary) held->phase = TouchPhase::Moved;
        break;
      case PointerPhase::Up:
        if (held == nullptr) break;
        held->position = e.position;
        end(*held, TouchPhase::Ended);
        break;
      case PointerPhase::Cancel: break;
    }
  }

  // Whatever the window no longer holds has ended, whether or not its release arrived.
  for (Held& h : held_) {
    if (!live(h)) continue;
    const bool stillDown =
        h.pointer == kMousePointer
            ? input.mouseLeftDown
            : std::any_of(input.touchesDown.begin(), input.touchesDown.end(),
                          [&](const TouchPoint& t) { return t.pointer == h.pointer; });
    if (!stillDown) end(h, TouchPhase::Ended);
  }

  engine::InputSnapshot snapshot;
  snapshot.mousePosition = input.mousePosition;
  for (const Held& h : held_) snapshot.touches.push_back({h.fingerId, h.position, h.phase});
  return snapshot;
}

}  // namespace app
