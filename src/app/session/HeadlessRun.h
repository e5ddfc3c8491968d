#pragma once
// The game without a window: frames of the fixed headless delta (1/60 s in whole microseconds),
// one after the other as fast as the machine allows, no input, nothing drawn.
#include <cstdint>
#include <string>

namespace app {

class GameSession;

struct HeadlessSummary {
  std::int64_t frames = 0;
  double gameSeconds = 0;    ///< frame time simulated (unscaled: a paused game still counts)
  double scaledSeconds = 0;  ///< of which the game's own clock advanced
  double wallSeconds = 0;    ///< how long it took

  /// One line for the player: frames, game time, wall time and the speed-up.
  std::string Describe() const;
};

/// Runs frames until at least `seconds` of game time have passed (0: none) and says how it went.
HeadlessSummary RunHeadless(GameSession& session, double seconds);

}  // namespace app
