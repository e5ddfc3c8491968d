/*
 * Enters Animator in the shared component registry under the name string "Animator".
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/Animator.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterAnimationComponents() { ComponentRegistry::Instance().Register<Animator>("Animator"); }

}  // namespace engine
