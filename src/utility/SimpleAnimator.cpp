/*
 * Turns scene settings into a transform change per frame: OnStart derives the swing's rates and
 * countdown, then OnFrame picks spin or swing by the current mode. Both motions add to the live
 * transform instead of setting absolute poses, so changes made elsewhere are kept.
 */
#include "utility/SimpleAnimator.h"

#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

void SimpleAnimator::OnStart() {
  nowTime = time;
  // Guards the division; with time 2 and a rotateTo of 90 on one axis, the rate is 45 degrees per
  // second.
  if (time > 0) {
    deltaDeg = rotateTo / time;
    deltaPos = moveToLocal / time;
  } else {
    deltaDeg = {};
    deltaPos = {};
  }
}

void SimpleAnimator::OnFrame() {
  const float t = engine::Time::DeltaTime();
  if (mode == Mode::Rotate360) Spin(t);
  else Swing(t);
}

void SimpleAnimator::Spin(float t) {
  engine::Transform& transform = GetTransform();
  const engine::Vector3 turn = rotate360norm * rotate360speed * t;
  if (localMove) transform.SetLocalEulerAngles(transform.LocalEulerAngles() + turn);
  else transform.SetEulerAngles(transform.EulerAngles() + turn);
}

void SimpleAnimator::Swing(float t) {
  if (!HasSwingTime()) return;
  engine::Transform& transform = GetTransform();
  nowTime -= t;
  const float s = moveForward ? 1.0f : -1.0f;
  if (enableMovePos) transform.SetLocalPosition(transform.LocalPosition() + deltaPos * s * t);
  transform.SetEulerAngles(transform.EulerAngles() + deltaDeg * s * t);
  // The flip follows the step, so the last frame still moves the old way: with time 1 and 0.4 s
  // frames, three steps cover 1.2 s before the sign changes.
  if (!(nowTime > 0)) {
    nowTime = time;
    moveForward = !moveForward;
  }
}

bool SimpleAnimator::HasSwingTime() {
  if (time > 0) return true;
  if (!_reportedTime) {
    _reportedTime = true;
    std::ostringstream got;
    got << time;
    engine::Log::Error("SimpleAnimator on '" + Object().Name() + "': field 'time' is " + got.str() +
                       "; the Rotate mode needs a positive half-cycle length in seconds, so the swing stands "
                       "still. Fix the scene data.");
  }
  return false;
}
