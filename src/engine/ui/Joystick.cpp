/*
 * Turns the first touch or the mouse button into a stick deflection. OnFrame and the getters that
 * depend on the pointer call Sync, which works once per frame number, so whichever comes first
 * does the update. Sync chooses the pointer and starts or ends a hold, and Steer derives the knob
 * and direction from it.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/detail/BadField.h"

namespace engine {

Vector2 Joystick::Direction() const {
  Sync();
  return direction_;
}

bool Joystick::IsPressed() const {
  Sync();
  return hold_ == Hold::Steering;
}

Vector2 Joystick::BasePosition() const {
  Sync();
  return hold_ == Hold::Steering ? base_ : ScreenPosition();
}

Vector2 Joystick::KnobPosition() const {
  Sync();
  return hold_ == Hold::Steering ? knob_ : ScreenPosition();
}

void Joystick::SetRadius(float pixels) { radius_ = detail::PositiveOr(*this, "radius", pixels, kDefaultRadius, "pixels"); }

void Joystick::SetDeadZone(float fraction) {
  if (std::isfinite(fraction) && fraction >= 0 && fraction <= 1) {
    deadZone_ = fraction;
    return;
  }
  const float sane = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : kDefaultDeadZone;
  detail::ReportBadField(*this, "deadZone", detail::Show(fraction), "it is a fraction of the radius from 0 to 1",
                         detail::Show(sane));
  deadZone_ = sane;
}

void Joystick::CheckFields() {
  SetRadius(radius_);
  SetDeadZone(deadZone_);
}

void Joystick::OnFrame() { Sync(); }

void Joystick::OnDeactivate() {
  Release();
  // Forgets the frame, so a stick reactivated within the same frame reads the input again.
  syncedFrame_ = -1;
}

void Joystick::Release() const {
  hold_ = Hold::None;
  direction_ = {};
}

void Joystick::Sync() const {
  if (!IsActiveAndAlive()) return;
  Scene& scene = GetScene();
  const std::int64_t frame = scene.GetClock().FrameCount();
  if (frame == syncedFrame_) return;
  syncedFrame_ = frame;

  const InputSnapshot& input = Input::Of(scene);
  std::optional<Pointer> pointer;
  Vector2 position;
  // While any touch is listed the mouse is not consulted, even if the first touch has just lifted.
  if (!input.touches.empty()) {
    const Touch& first = input.touches.front();
    if (first.phase != TouchPhase::Ended && first.phase != TouchPhase::Cancelled) {
      pointer = Pointer{false, first.fingerId};
      position = first.position;
    }
  } else if (input.mouseButtonDown) {
    pointer = Pointer{true, 0};
    position = input.mousePosition;
  }

  if (!pointer) {
    Release();
    return;
  }
  // The button test runs only when a press starts, so a steering drag may cross a button, and an
  // ignored press stays ignored after sliding off one.
  if (hold_ == Hold::None || *pointer != pointer_) {
    pointer_ = *pointer;
    direction_ = {};
    if (scene.System<UiSystem>().FindButtonAt(position)) {
      hold_ = Hold::Ignored;
      return;
    }
    hold_ = Hold::Steering;
    base_ = position;
  }
  if (hold_ == Hold::Steering) Steer(position);
}

void Joystick::Steer(Vector2 position) const {
  const Vector2 drag = position - base_;
  // With radius 100, a drag of (30, -40) has length 0.5 and gives (0.3, 0.4); a drag of (0, -200)
  // has length 2, puts the knob 100 pixels above the base and gives (0, 1).
  const float length = drag.Magnitude() / radius_;
  knob_ = length > 1 ? base_ + drag / length : position;
  if (length <= deadZone_) {
    direction_ = {};
    return;
  }
  // Screen y grows downwards; the stick's y grows upwards.
  Vector2 stick{drag.x / radius_, -drag.y / radius_};
  if (length > 1) stick = stick / length;
  // Rounding in the division can leave a component slightly beyond 1, so the range is enforced
  // here.
  direction_ = {std::clamp(stick.x, -1.0f, 1.0f), std::clamp(stick.y, -1.0f, 1.0f)};
}

}  // namespace engine
