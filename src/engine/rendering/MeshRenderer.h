#pragma once
// MeshRenderer: draws its object as one primitive shape in its own material's colour. Nothing
// here draws: the front end reads every active, visible renderer and draws it with its object's
// world pose and scale.
//
// Scene data: shape, size (see PrimitiveShape.h; default 1 × 1 × 1), color, visible. A size with
// a negative or non-finite component is bad scene data: at creation (and in SetSize) it logs an
// error naming the object and the field and keeps the absolute value (1 for a non-finite one).
#include "engine/core/Math.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/PrimitiveShape.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer final : public Component {
 public:
  PrimitiveShape Shape() const { return shape_; }
  void SetShape(PrimitiveShape shape) { shape_ = shape; }
  /// Extent in local units before the transform's scale; never negative.
  Vector3 Size() const { return size_; }
  /// Sets the extent; a bad component is logged and replaced as described above.
  void SetSize(Vector3 size);

  /// This renderer's own material; a reference valid for the renderer's life, shared with no
  /// other renderer.
  const engine::Material& Material() const { return material_; }
  engine::Material& Material() { return material_; }
  /// Sets the colour of this renderer's material only.
  void SetColor(Color color) { material_.color = color; }

  /// A hidden renderer stays in the scene but is not drawn.
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }

  void OnCreate() override;

  template <class V>
  void Fields(V& v) {
    v("shape", shape_);
    v("size", size_);
    v("color", material_.color);
    v("visible", visible_);
  }

 private:
  PrimitiveShape shape_ = PrimitiveShape::Box;
  Vector3 size_{1, 1, 1};
  engine::Material material_;
  bool visible_ = true;
};

}  // namespace engine
