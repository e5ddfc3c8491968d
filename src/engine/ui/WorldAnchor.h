#pragma once
// WorldAnchor: keeps a screen-overlay UI element over a point of the 3D scene (a price over a
// purchase area, a label over a station). Every frame it places its object at the main camera's
// screen point of `target`'s world position plus `worldOffset`; behind the camera the element
// is moved off screen. Without a target or a main camera it leaves the element where it is.
#include "engine/scene/Scene.h"

namespace engine {

class WorldAnchor final : public Component {
 public:
  Ref<Transform> target;
  Vector3 worldOffset{};

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("worldOffset", worldOffset);
  }

  void OnFrame() override;
};

}  // namespace engine
