#pragma once
// Joystick: the floating on-screen stick. A press appears where it starts: that point becomes
// the stick's base, and dragging away from it deflects the stick.
//
// Direction(): stick space, x to the right and y UP the screen (dragging towards the top of the
// screen gives (0, 1)); (0, 0) at rest. It is the drag from the base divided by `radius`, so
// each component lies in [-1, 1]: within `deadZone` × radius of the base it is (0, 0); beyond
// the radius it is clamped to length 1 (the knob stays on the rim). Between the two it grows
// linearly with the drag, with no rescaling of the dead zone.
//
// The pointer: the first touch while there is one (a touch in its Ended or Cancelled phase
// releases the stick), else the primary mouse button. When the pointer changes (another finger
// becomes the first, or the mouse takes over) a new press starts where it is. A press that starts
// on an interactable button (UiSystem::FindButtonAt) belongs to the button: the stick stays at
// rest until that pointer lifts.
//
// Timing: the stick follows engine::Input once per frame, every frame, whatever the time scale,
// and before anything reads it in that frame (a read catches up with the frame's input first), so
// the order of frame callbacks does not matter. Deactivating its object releases it.
//
// For drawing: IsPressed(), BasePosition() and KnobPosition() in screen pixels (at rest both are
// the element's own laid-out position), Radius().
//
// Scene data: the placement (UiElement.h; only the rest position is used — a press anywhere on
// the screen moves the stick), deadZone (fraction of the radius, default 0.1), radius (pixels,
// default 100). Logged (naming the object and the field) and replaced, at creation and in the
// setters: a radius that is not a positive finite number by 100, a dead zone outside [0, 1] by
// the nearest end (a non-finite one by 0.1).
#include <cstdint>

#include "engine/ui/UiElement.h"

namespace engine {

class Joystick final : public UiElement {
 public:
  static constexpr float kDefaultRadius = 100.0f;
  static constexpr float kDefaultDeadZone = 0.1f;

  /// This frame's deflection; see above.
  Vector2 Direction() const;
  /// A press steers the stick this frame.
  bool IsPressed() const;
  /// Where the current press started (screen pixels).
  Vector2 BasePosition() const;
  /// Where the knob is drawn: the pointer, kept within the radius of the base (screen pixels).
  Vector2 KnobPosition() const;

  /// Pixels of drag for full deflection; a bad value is logged and replaced as above.
  float Radius() const { return radius_; }
  void SetRadius(float pixels);
  /// Fraction of the radius within which the stick reads (0, 0); logged and replaced as above.
  float DeadZone() const { return deadZone_; }
  void SetDeadZone(float fraction);

  void OnFrame() override;
  void OnDeactivate() override;

  template <class V>
  void Fields(V& v) {
    UiElement::Fields(v);
    v("deadZone", deadZone_);
    v("radius", radius_);
  }

 protected:
  void CheckFields() override;

 private:
  struct Pointer {
    bool mouse = false;
    int finger = 0;
    bool operator==(const Pointer&) const = default;
  };
  enum class Hold { None, Steering, Ignored };

  void Sync() const;
  void Release() const;
  void Steer(Vector2 position) const;

  float deadZone_ = kDefaultDeadZone;
  float radius_ = kDefaultRadius;

  // Derived from engine::Input, brought up to date by the first read or the frame callback.
  mutable std::int64_t syncedFrame_ = -1;
  mutable Hold hold_ = Hold::None;
  mutable Pointer pointer_;
  mutable Vector2 base_;
  mutable Vector2 knob_;
  mutable Vector2 direction_;
};

}  // namespace engine
