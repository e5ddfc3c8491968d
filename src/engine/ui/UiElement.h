#pragma once
// UiElement: the base of every UI component that sits on a canvas (Text, Image, Button,
// InputField, Joystick). Nothing here draws: the front end draws the model (see UiSystem.h).
//
// Placement. An element's screen position is its Transform's world position: x and y in screen
// pixels (origin top-left, y down); z is not used for drawing. That position is the element's
// pivot point, and its rect (ScreenRect) is `size` pixels around it as `pivot` says: pivot (0, 0)
// puts the position at the rect's top-left corner, (0.5, 0.5) at its centre, (1, 1) bottom-right.
// The layout step writes the position from the scene data's placement: the anchor point — a
// point of the parent rect, `anchor` (0, 0) its top-left corner and (1, 1) its bottom-right —
// plus `offset` pixels. The parent rect is the rect of the nearest UI element on an ancestor
// object below the canvas, else the whole screen (the canvas).
//
// The layout rule. An element is laid out (it and the objects below it) when it is created —
// loading, cloning, or the first activation of an inactive object — and when a placement setter
// changes it; a whole canvas is laid out when it is created and at Canvas::Layout, which
// UiSystem::SetScreenSize calls for every canvas when the screen size changes. Between layouts
// nothing touches the Transform, so code may place an element by setting its Transform position
// directly (the flying money icons do, and tween it with Tween::Move); the next layout of that
// element puts it back at its anchor. An element under no canvas is never laid out.
//
// One element per object places it: when an object carries several, the first one (component
// order) is laid out and gives the rect of the objects below; the others draw their own size
// around the same position. Transform rotation and scale are not applied to rects.
//
// Bad scene data (a size with a negative or non-finite component, a non-finite anchor, pivot or
// offset) is logged as an error naming the object and the field at creation and in the setters,
// and replaced: the absolute size (0 for a non-finite one), anchor and pivot (0.5, 0.5), offset 0.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class UiElement : public Component {
 public:
  Vector2 Anchor() const { return anchor_; }
  Vector2 Pivot() const { return pivot_; }
  Vector2 Offset() const { return offset_; }
  /// Width and height in pixels; never negative.
  Vector2 Size() const { return size_; }
  /// Each setter checks the value as above and lays the element out again once it is created.
  void SetAnchor(Vector2 anchor);
  void SetPivot(Vector2 pivot);
  void SetOffset(Vector2 offset);
  void SetSize(Vector2 size);

  /// The Transform's world x and y: where the element is on screen, in pixels.
  Vector2 ScreenPosition() const;
  /// The rect `size` spans around ScreenPosition() as `pivot` says.
  UiRect ScreenRect() const;
  /// Lays this element's object and the objects below it out in their parent rect now; does
  /// nothing under no canvas.
  void Relayout();

  /// Checks the scene data, then lays the element out. Derived classes check their own fields in
  /// CheckFields instead of overriding this.
  void OnCreate() final;

  template <class V>
  void Fields(V& v) {
    v("anchor", anchor_);
    v("pivot", pivot_);
    v("offset", offset_);
    v("size", size_);
  }

 protected:
  UiElement() = default;
  /// Called at creation, before the layout: log and replace bad values of the derived fields.
  virtual void CheckFields() {}

 private:
  void CheckPlacement();

  Vector2 anchor_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 offset_{};
  Vector2 size_{100, 100};
};

}  // namespace engine
