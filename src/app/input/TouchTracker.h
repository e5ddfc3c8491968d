#pragma once
// Turns the window's pointer steps into what the engine's input step expects: the touches of one
// frame with their phases. The desktop runs the game as a touch device does: the left mouse button
// is one more finger, and the game sees it only as a touch, never as a mouse button, so the touch
// dispatcher and the joystick read the same press in the same way, and the frame in which it lifts
// (its touch Ended) reports nothing to the dispatcher, as on a phone.
#include <cstdint>
#include <optional>
#include <vector>

#include "app/platform/InputFrame.h"
#include "engine/input/InputSnapshot.h"

namespace app {

class TouchTracker {
 public:
  /// The snapshot of the frame whose window input is `input`: one touch per pointer held (in the
  /// order they went down), Began in its first frame, Moved when it moved, else Stationary, and
  /// Ended for one frame after it lifts, or Cancelled for one frame after a Cancel event. A press
  /// and release within one frame still shows: Began now, Ended the next frame. A pointer the
  /// window no longer reports as held (a lost release) ends too. Finger ids are the smallest free
  /// ones from 0, reused after the last frame of the press. The mouse position is the mouse's;
  /// the mouse button always reads up.
  engine::InputSnapshot Update(const InputFrame& input);

 private:
  struct Held {
    std::int64_t pointer;
    int fingerId;
    engine::Vector2 position;
    engine::TouchPhase phase;
    std::optional<engine::TouchPhase> ending;  // Ended or Cancelled at its next report
  };
  int FreeFingerId() const;

  std::vector<Held> held_;
};

}  // namespace app
