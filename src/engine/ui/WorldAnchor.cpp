#include "engine/ui/WorldAnchor.h"

#include "engine/rendering/Camera.h"

namespace engine {

void WorldAnchor::OnFrame() {
  Transform* anchor = target.TryGet();
  Camera* camera = Camera::Main();
  if (!anchor || !camera) return;
  const Vector3 screen = camera->WorldToScreenPoint(anchor->Position() + worldOffset);
  // Behind the camera the projection is no place on screen: park the element far outside it.
  GetTransform().SetPosition(screen.z > 0 ? Vector3{screen.x, screen.y, 0} : Vector3{-100000, -100000, 0});
}

}  // namespace engine
