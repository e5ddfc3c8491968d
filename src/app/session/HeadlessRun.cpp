/*
 * Steps a session through a fixed span of game time without pacing, and measures it against both
 * the game clock and the wall clock.
 */
#include "app/session/HeadlessRun.h"

#include <chrono>
#include <cstdio>

#include "app/session/GameSession.h"

namespace app {

HeadlessSummary RunHeadless(GameSession& session, double seconds) {
  using Clock = std::chrono::steady_clock;
  const engine::Micros total = engine::SecondsToMicros(seconds);
  constexpr engine::Micros kDelta = engine::Scene::kHeadlessFrameDelta;
  engine::Clock& clock = session.Scene().GetClock();
  // The clock may already have advanced in earlier frames, so only the difference from here is
  // reported.
  const engine::Micros scaledBefore = clock.Now();

  HeadlessSummary summary;
  const Clock::time_point start = Clock::now();
  // Counts whole frames, so the run can overshoot by less than one delta: a span of one and a half
  // deltas takes two frames, and zero or less takes none.
  for (engine::Micros elapsed = 0; elapsed < total; elapsed += kDelta) {
    session.Frame(kDelta);
    ++summary.frames;
  }
  summary.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  summary.gameSeconds = static_cast<double>(summary.frames * kDelta) * 1e-6;
  summary.scaledSeconds = static_cast<double>(clock.Now() - scaledBefore) * 1e-6;
  return summary;
}

std::string HeadlessSummary::Describe() const {
  char line[256];
  // Guards the division when no measurable time passed, as in a run of no frames; 10 s of game
  // time in 0.5 s shows as 20.
  const double speed = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  std::snprintf(line, sizeof line,
                "headless: %lld frames, %.2f s of game time (%.2f s on the game clock) in %.3f s, %.0f game "
                "seconds per second",
                static_cast<long long>(frames), gameSeconds, scaledSeconds, wallSeconds, speed);
  return line;
}

}  // namespace app
