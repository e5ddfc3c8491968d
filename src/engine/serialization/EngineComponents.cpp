/*
 * Registers the built-in component types by calling one function per engine module: physics,
 * navigation, rendering, animation and UI, in that order.
 */
#include "engine/serialization/EngineComponents.h"

#include "engine/animation/AnimationComponents.h"
#include "engine/navigation/WalkableSurface.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/RenderingComponents.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void RegisterEngineComponents() {
  RegisterPhysicsComponents();
  RegisterNavigationComponents();
  RegisterRenderingComponents();
  RegisterAnimationComponents();
  RegisterUiComponents();
}

}  // namespace engine
