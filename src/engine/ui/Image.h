#pragma once
// Image: a filled shape on a canvas — the element's rect as a rectangle, a rounded rectangle or
// a circle (filling the rect's smaller side) — in one colour, with an optional icon drawn over it
// by name ("coin"; the front end knows the names it can draw, an unknown one draws the shape).
//
// Scene data: the placement (UiElement.h), color (default opaque white), shape (Rect, Rounded,
// Circle; default Rect), icon (default empty). Colours are kept as given; the front end clamps.
// See ImageFade.h for fading the alpha.
#include <string>

#include "engine/scene/Fields.h"
#include "engine/ui/UiElement.h"

namespace engine {

enum class ImageShape { Rect = 0, Rounded = 1, Circle = 2 };

class Image final : public UiElement {
 public:
  /// The fill colour, alpha included (FadeAlpha tweens the alpha).
  engine::Color Color() const { return color_; }
  void SetColor(engine::Color color) { color_ = color; }
  /// The shape filled in the element's rect.
  ImageShape Shape() const { return shape_; }
  void SetShape(ImageShape shape) { shape_ = shape; }
  /// The icon's name, empty for none; the reference is valid until the next SetIcon.
  const std::string& Icon() const { return icon_; }
  void SetIcon(std::string icon) { icon_ = std::move(icon); }

  template <class V>
  void Fields(V& v) {
    UiElement::Fields(v);
    v("color", color_);
    v("shape", shape_);
    v("icon", icon_);
  }

 private:
  engine::Color color_ = engine::Color::White();
  ImageShape shape_ = ImageShape::Rect;
  std::string icon_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ImageShape, {engine::ImageShape::Rect, "Rect"}, {engine::ImageShape::Rounded, "Rounded"},
                  {engine::ImageShape::Circle, "Circle"})
