#pragma once
// PlayerMove: steers the character with the on-screen joystick while a finger is down and drives
// the animator's "Run" flag and playback speed. It learns about the finger from a touch dispatcher
// it adds to its own object before its first frame. The stick's x drives world X and its y world Z,
// whatever the camera; the position is written directly (no physics, no navigation).
#include "engine/animation/Animator.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Joystick.h"
#include "utility/TouchHandler.h"

class PlayerMove final : public engine::Component {
 public:
  /// The character's animator, with the parameters "Run" (bool) and "ChipCount" (integer).
  engine::Ref<engine::Animator> animator;
  /// Movement switch; nothing in the game clears it.
  bool CanMove = true;

  template <class V>
  void Fields(V& v) {
    v("joystick", joystick);
    v("animator", animator);
    v("speed", speed);
  }

  void OnStart() override;

 private:
  void Move(bool pressed);

  engine::Ref<engine::Joystick> joystick;
  /// World units per second at full deflection: x along world X, y along world Z.
  engine::Vector2 speed{5, 4};
  engine::Ref<Vellicor::TouchHandler> _handler;
};
