#pragma once
// Clicks on overlay buttons, the way a touch screen has them: a button is clicked when one pointer
// goes down on it and comes up on it again. Moving off and back on before lifting still counts;
// lifting elsewhere cancels. Where buttons overlap, the topmost (last in the list) is the one the
// pointer is on; buttons that are not interactable are not there for the pointer at all. A Cancel
// event ends every press without a click.
#include <cstdint>
#include <optional>
#include <vector>

#include "app/platform/InputFrame.h"
#include "app/render/DrawList.h"

namespace app {

class ButtonTracker {
 public:
  /// Plays this frame's pointer events against this frame's buttons in `overlay` and returns the
  /// ids clicked, in order. A press on a button that is gone by its release clicks nothing.
  std::vector<int> Update(const std::vector<PointerEvent>& events, const std::vector<OverlayItem>& overlay);
  /// The button held down with the pointer over it after the last Update, to draw it pressed.
  std::optional<int> PressedButton() const;

 private:
  struct Hold {
    std::int64_t pointer;
    int button;
    bool inside;
  };
  std::vector<Hold> holds_;
};

}  // namespace app
