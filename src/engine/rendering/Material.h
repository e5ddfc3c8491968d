#pragma once
// The surface a renderer is drawn with. Every MeshRenderer holds its own Material by value, so
// two renderers (a template and its clones included) can never share one: changing one
// renderer's colour changes nothing else.
#include "engine/core/Math.h"

namespace engine {

struct Material {
  Color color = Color::White();  ///< main colour, straight (not premultiplied) alpha
};

}  // namespace engine
