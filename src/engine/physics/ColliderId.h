#pragma once
// Handle of one collider in a CollisionWorld.
//
// Lifetime: an id is valid from the `Add` that returned it until `Remove`. The world reuses the
// slot for later colliders but bumps its generation, so an id kept past `Remove` is stale and
// every call that takes it refuses it (MissingReferenceError) instead of reaching the new collider.
// `CollisionWorld::IsValid` is the test. A default-constructed id is the null id, never valid.
#include <compare>
#include <cstdint>
#include <ostream>

namespace engine {

struct ColliderId {
  std::uint32_t index = 0;       ///< slot in the world; unique among the live colliders
  std::uint32_t generation = 0;  ///< 0 only for the null id

  constexpr bool IsNull() const { return generation == 0; }
  friend constexpr bool operator==(ColliderId, ColliderId) = default;
  friend constexpr auto operator<=>(ColliderId, ColliderId) = default;
};

inline std::ostream& operator<<(std::ostream& os, ColliderId id) {
  return os << "collider #" << id.index << " (generation " << id.generation << ")";
}

}  // namespace engine
