#pragma once
// Registration of the animation module's component types with the ComponentRegistry.

namespace engine {

/// Registers Animator under the name "Animator"; harmless to call again.
void RegisterAnimationComponents();

}  // namespace engine
