#pragma once
// The primitive shapes a MeshRenderer draws. Each shape fills the box of the renderer's `size`
// centred on its object's origin, in the object's local space before the transform's scale:
//   Box      that box;
//   Sphere   the ellipsoid inscribed in it;
//   Cylinder axis along local Y, height size.y, diameters size.x and size.z;
//   Capsule  like the cylinder, with the caps included in size.y;
//   Plane    the rectangle size.x × size.z in the local XZ plane, facing +Y (size.y unused).
#include "engine/scene/Fields.h"

namespace engine {

enum class PrimitiveShape { Box = 0, Cylinder = 1, Sphere = 2, Capsule = 3, Plane = 4 };

}  // namespace engine

ENGINE_ENUM_NAMES(engine::PrimitiveShape, {engine::PrimitiveShape::Box, "Box"},
                  {engine::PrimitiveShape::Cylinder, "Cylinder"}, {engine::PrimitiveShape::Sphere, "Sphere"},
                  {engine::PrimitiveShape::Capsule, "Capsule"}, {engine::PrimitiveShape::Plane, "Plane"})
