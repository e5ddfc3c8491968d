#pragma once
// One trigger notification, as CollisionWorld::Step delivers it.
#include <functional>

#include "engine/physics/ColliderId.h"

namespace engine {

enum class TriggerEventKind {
  Entered,  ///< `other` began to overlap `trigger` in this step
  Left,     ///< `other` stopped overlapping `trigger` in this step (never sent for a removed or disabled collider)
};

/// Both ids were valid and enabled when the event was handed over; the user data are the values
/// given to `Add`, copied so the receiver needs no look-up.
struct TriggerEvent {
  TriggerEventKind kind = TriggerEventKind::Entered;
  ColliderId trigger;
  ColliderId other;
  void* triggerUserData = nullptr;
  void* otherUserData = nullptr;
};

/// Receives the events of one step, one call each. It may add, remove, move, enable or disable
/// colliders and cast rays, but not call Step.
using TriggerCallback = std::function<void(const TriggerEvent&)>;

}  // namespace engine
