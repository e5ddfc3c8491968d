#pragma once
// Input: the scene system that holds this frame's touches and mouse, and the static face game
// code reads them through.
//
// Screen convention for the whole engine (input, UI, the camera's world-to-screen point):
// pixels of the drawable area, origin at the top-left corner, x to the right, y downwards.
//
// Who fills it: the front end (or a test) calls Feed() with what the devices showed since the
// previous frame; a test may instead attach a pull source (SetSource, see ScriptedInput.h).
// At the frame's input step (step 1, OnFrameBegin) the latest snapshot fed since the previous
// input step becomes the frame's snapshot; feeding several before one frame keeps only the last,
// so the front end feeds once per frame. When nothing new was fed, the previous snapshot carries
// over as a device would report a finger that did not move: Began and Moved touches become
// Stationary, Ended and Cancelled touches are gone, the mouse stays where and as it was.
// Phases are taken as fed: the feeder computes them (Began on the first frame of a finger,
// Ended on the frame it lifts).
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/input/InputSnapshot.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Scene;

class Input final : public SceneSystem {
 public:
  /// Asked once per input step before the fed snapshot is read; a snapshot it returns counts as
  /// fed at that moment (so it wins over anything fed earlier); nullopt feeds nothing.
  using Source = std::function<std::optional<InputSnapshot>()>;

  explicit Input(Scene& scene);

  /// Hands over what the devices showed; it becomes the snapshot of the next frame's input step.
  /// ArgumentError for a touch or mouse position that is not finite (nothing is kept then).
  void Feed(InputSnapshot snapshot);
  /// Replaces the pull source (an empty function removes it). The source lives as long as this system.
  void SetSource(Source source);
  /// This frame's snapshot; valid until the next input step.
  const InputSnapshot& Snapshot() const { return current_; }

  void OnFrameBegin() override;

  // --- static face: the current scene's snapshot (none when no scene runs or nothing was fed) --

  /// Number of touches this frame.
  static int TouchCount();
  /// The touch at `index` this frame; ArgumentError when index is not below TouchCount().
  static Touch GetTouch(int index);
  /// The mouse position this frame (screen pixels).
  static Vector2 MousePosition();
  /// Whether mouse `button` is held this frame: 0 is the primary button; other buttons are not
  /// tracked and read false; a negative button is an ArgumentError.
  static bool GetMouseButton(int button);
  /// This frame's snapshot of the current scene, or an empty one; valid until the next input step.
  static const InputSnapshot& Current();
  /// This frame's snapshot of `scene`, or an empty one when it has no Input system.
  static const InputSnapshot& Of(const Scene& scene);

 private:
  InputSnapshot current_;
  std::optional<InputSnapshot> pending_;
  Source source_;
};

}  // namespace engine
