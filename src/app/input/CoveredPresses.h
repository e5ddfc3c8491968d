#pragma once
// Presses that a screen over the whole game takes (the social SDK's screen). While it shows, every
// press that begins belongs to it: neither the game nor the UI buttons under it ever see that
// press, also when it lifts after the screen has gone. When the screen appears, the presses under
// way are cancelled (a Cancel event), so the joystick lets go and no button is clicked.
#include <cstdint>
#include <vector>

#include "app/platform/InputFrame.h"

namespace app {

class CoveredPresses {
 public:
  /// `input` without the steps of the presses the screen took; `covered`: the screen shows in
  /// this frame. The held button and fingers leave out those presses too.
  InputFrame Filter(const InputFrame& input, bool covered);

 private:
  bool Taken(std::int64_t pointer) const;
  void Release(std::int64_t pointer);

  std::vector<std::int64_t> taken_;
  bool covered_ = false;
};

}  // namespace app
