/*
 * Copies a frame's input and strikes from the copy every step and held state that belongs to a
 * pointer listed in taken_. That list and covered_ live on between calls, so Filter must be given
 * the frames in order, one call each.
 */
#include "app/input/CoveredPresses.h"

#include <algorithm>

namespace app {

bool CoveredPresses::Taken(std::int64_t pointer) const {
  return std::find(taken_.begin(), taken_.end(), pointer) != taken_.end();
}

void CoveredPresses::Release(std::int64_t pointer) { std::erase(taken_, pointer); }

InputFrame CoveredPresses::Filter(const InputFrame& input, bool covered) {
  InputFrame out = input;
  out.pointerEvents.clear();
  // Pushed before the frame's own events, and only when covered turns from false to true, so
  // presses that began earlier end once.
  if (covered && !covered_) out.pointerEvents.push_back({kMousePointer, PointerPhase::Cancel, input.mousePosition});
  covered_ = covered;

  for (const PointerEvent& e : input.pointerEvents) {
    switch (e.phase) {
      case PointerPhase::Cancel:
        taken_.clear();
        break;
      case PointerPhase::Down:
        Release(e.pointer);  // a release never seen: that press is over
        if (covered) {
          // If finger 7 lands here, its moves and its Up are dropped even after covered turns
          // false; the Up then unlists 7, and its next Down passes.
          taken_.push_back(e.pointer);
          continue;
        }
        break;
      case PointerPhase::Move:
        if (Taken(e.pointer)) continue;
        break;
      case PointerPhase::Up:
        if (Taken(e.pointer)) {
          Release(e.pointer);
          continue;
        }
        break;
    }
    out.pointerEvents.push_back(e);
  }

  // A press the window no longer holds is over, whether or not its release arrived.
  if (!input.mouseLeftDown) Release(kMousePointer);
  std::erase_if(taken_, [&](std::int64_t pointer) {
    return pointer != kMousePointer &&
           std::none_of(input.touchesDown.begin(), input.touchesDown.end(),
                        [&](const TouchPoint& t) { return t.pointer == pointer; });
  });
  if (Taken(kMousePointer)) out.mouseLeftDown = false;
  std::erase_if(out.touchesDown, [&](const TouchPoint& t) { return Taken(t.pointer); });
  return out;
}

}  // namespace app
