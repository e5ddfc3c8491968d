/*
 * Enters the rendering component types in the shared registry; Clone rejects an object carrying a
 * type without a registered factory, so this must run first.
 */
#include "engine/rendering/RenderingComponents.h"

#include "engine/rendering/Camera.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/VirtualCamera.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterRenderingComponents() {
  ComponentRegistry& registry = ComponentRegistry::Instance();
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<Camera>("Camera");
  registry.Register<VirtualCamera>("VirtualCamera");
}

}  // namespace engine
