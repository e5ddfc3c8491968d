#pragma once
// SimpleAnimator: decoration that spins an object continuously (Rotate360) or swings it back and
// forth (Rotate), every frame, by the frame's scaled time step — so it stands still at time scale 0.
//
// Rotate360: the Euler angles (degrees) of the world rotation, or of the local one with localMove,
// grow by rotate360norm * rotate360speed per second.
// Rotate: each half-cycle of `time` seconds turns the world rotation's Euler angles by rotateTo and,
// with enableMovePos, moves the local position by moveToLocal; the next half-cycle goes back. The
// rates are fixed before the first frame; a half-cycle ends at the first frame whose countdown
// reaches 0 (so it lasts `time` plus at most one frame, the excess uncorrected), and `time` is read
// again at every flip.
// A `time` that is not a positive number cannot make a swing: the Rotate mode then stands still and
// logs one error naming the object and the field.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

class SimpleAnimator : public engine::Component {
 public:
  enum class Mode : std::int32_t { Rotate360 = 0, Rotate = 1 };

  // --- scene data ---
  Mode mode = Mode::Rotate360;
  /// Seconds per half-cycle (Rotate); must be positive.
  float time = 1;
  /// Rotate also moves the local position.
  bool enableMovePos = false;
  /// Rotate360 turns the local rotation instead of the world rotation.
  bool localMove = false;
  /// Euler degrees turned per half-cycle (Rotate).
  engine::Vector3 rotateTo{};
  /// Local-position offset moved per half-cycle (Rotate).
  engine::Vector3 moveToLocal{};
  /// Per-axis weights of the spin (Rotate360).
  engine::Vector3 rotate360norm{};
  /// Degrees per second per unit weight (Rotate360).
  float rotate360speed = 40;

  SimpleAnimator() = default;

  /// Fixes the swing's rates from `time`, rotateTo and moveToLocal.
  void OnStart() override;
  /// One step of the motion `mode` chooses.
  void OnFrame() override;

  template <class V>
  void Fields(V& v) {
    v("mode", mode);
    v("time", time);
    v("enableMovePos", enableMovePos);
    v("localMove", localMove);
    v("rotateTo", rotateTo);
    v("moveToLocal", moveToLocal);
    v("rotate360norm", rotate360norm);
    v("rotate360speed", rotate360speed);
  }

 private:
  void Spin(float t);
  void Swing(float t);
  /// False (after one error line per animator) when `time` cannot make a swing.
  bool HasSwingTime();

  bool moveForward = true;
  float nowTime = 0;                // seconds left in the current half-cycle
  engine::Vector3 deltaDeg{};       // degrees per second of the swing
  engine::Vector3 deltaPos{};       // local units per second of the swing
  bool _reportedTime = false;
};

ENGINE_ENUM_NAMES(SimpleAnimator::Mode, {SimpleAnimator::Mode::Rotate360, "Rotate360"},
                  {SimpleAnimator::Mode::Rotate, "Rotate"})
