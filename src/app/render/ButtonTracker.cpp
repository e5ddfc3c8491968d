/*
 * Turns pointer events into button clicks by keeping one hold per pointer in holds_, which
 * outlives the call so that a press and its release may arrive in different frames. Down adds a
 * hold, Move refreshes its inside flag, and Up removes it; PressedButton reads what remains.
 */
#include "app/render/ButtonTracker.h"

#include <algorithm>

namespace app {
namespace {

const OverlayButton* TopmostAt(const std::vector<OverlayItem>& overlay, engine::Vector2 p) {
  // Later items draw on top, so the search runs backwards. Items other than buttons are skipped
  // and do not block a button beneath them.
  for (auto it = overlay.rbegin(); it != overlay.rend(); ++it) {
    const auto* button = std::get_if<OverlayButton>(&*it);
    if (button && button->interactable && button->rect.Contains(p)) return button;
  }
  return nullptr;
}

// Over the button in the sense that matters: the topmost one there, not covered by another.
bool IsOver(const std::vector<OverlayItem>& overlay, engine::Vector2 p, int id) {
  const OverlayButton* top = TopmostAt(overlay, p);
  return top != nullptr && top->id == id;
}

}  // namespace

std::vector<int> ButtonTracker::Update(const std::vector<PointerEvent>& events,
                                       const std::vector<OverlayItem>& overlay) {
  std::vector<int> clicked;
  for (const PointerEvent& event : events) {
    // Handled before the lookup because it ends the holds of all pointers, not just this event's.
    if (event.phase == PointerPhase::Cancel) {
      holds_.clear();
      continue;
    }
    auto hold = std::find_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.pointer == event.pointer; });
    switch (event.phase) {
      case PointerPhase::Down:
        if (hold != holds_.end()) holds_.erase(hold);  // a lost release: start over
        if (const OverlayButton* button = TopmostAt(overlay, event.position)) {
          holds_.push_back({event.pointer, button->id, true});
        }
        break;
      case PointerPhase::Move:
        if (hold != holds_.end()) hold->inside = IsOver(overlay, event.position, hold->button);
        break;
      case PointerPhase::Up:
        if (hold != holds_.end()) {
          // Tests the release position itself, since `inside` dates from the last Down or Move.
          // The id is read before erase invalidates `hold`.
          if (IsOver(overlay, event.position, hold->button)) clicked.push_back(hold->button);
          holds_.erase(hold);
        }
        break;
      case PointerPhase::Cancel: break;
    }
  }
  return clicked;
}

std::optional<int> ButtonTracker::PressedButton() const {
  // With several pointers down, the earliest hold still inside wins.
  for (const Hold& hold : holds_) {
    if (hold.inside) return hold.button;
  }
  return std::nullopt;
}

}  // namespace app
