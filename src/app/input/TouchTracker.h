#pragma once
// Turns the window's pointer steps into what the engine's input step expects: the touches of one
// frame with their phases, and the mouse. The left mouse button counts as one more finger, because
// on the desktop the mouse stands in for the finger: the touch dispatcher follows the mouse fields
// (Host::IsEditor) while the joystick takes the first touch, and both see the same press.
#include <cstdint>
#include <vector>

#include "app/platform/InputFrame.h"
#include "engine/input/InputSnapshot.h"

namespace app {

class TouchTracker {
 public:
  /// The snapshot of the frame whose window input is `input`: one touch per pointer held (in the
  /// order they went down), Began in its first frame, Moved when it moved, else Stationary, and
  /// Ended for one frame after it lifts. A press and release within one frame still shows: Began
  /// now, Ended the next frame. A pointer the window no longer reports as held (a lost release)
  /// ends too. Finger ids are the smallest free ones from 0, reused after the Ended frame. While
  /// no mouse button is held, the mouse fields follow the first finger down.
  engine::InputSnapshot Update(const InputFrame& input);

 private:
  struct Held {
    std::int64_t pointer;
    int fingerId;
    engine::Vector2 position;
    engine::TouchPhase phase;
    bool lifted;  // released: reports Ended at its next report
  };
  int FreeFingerId() const;

  std::vector<Held> held_;
};

}  // namespace app
