#pragma once
// WorldText: text placed in the 3D scene, centred on its object's world position and facing the
// camera. Not on a canvas: the front end projects the position with the main camera.
//
// Scene data: text, size (height of a line in world units, default 0.5), color (default white).
// A size that is not a positive finite number is logged (naming the object and the field) and
// replaced by 0.5, at creation and in SetSize.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class WorldText final : public Component {
 public:
  static constexpr float kDefaultSize = 0.5f;

  /// The text (UTF-8); the reference is valid until the next SetText.
  const std::string& GetText() const { return text_; }
  /// Replaces the text; no notice is raised.
  void SetText(std::string text) { text_ = std::move(text); }
  /// Line height in world units; always positive.
  float Size() const { return size_; }
  void SetSize(float worldUnits);
  /// Colour of the glyphs, alpha included.
  engine::Color Color() const { return color_; }
  void SetColor(engine::Color color) { color_ = color; }

  void OnCreate() override;

  template <class V>
  void Fields(V& v) {
    v("text", text_);
    v("size", size_);
    v("color", color_);
  }

 private:
  std::string text_;
  float size_ = kDefaultSize;
  engine::Color color_ = engine::Color::White();
};

}  // namespace engine
