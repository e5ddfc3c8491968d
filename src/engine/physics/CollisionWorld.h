#pragma once
// The collision world: colliders posed in world space, the per-step trigger overlap pass and ray
// casts. Pure geometry — it knows nothing of scene objects; the scene layer keeps one world,
// moves each collider with its object before the step and routes the events to its behaviours.
//
// Units: metres. Sizes: see CollisionShape.h (zero allowed, negative refused).
//
// Who meets whom:
// - A trigger overlaps the enabled non-trigger colliders; triggers do not see other triggers and
//   non-trigger colliders raise no events among themselves (there is no collision response).
// - Touching counts as overlapping: shapes whose surfaces meet at a distance of exactly zero are
//   a pair. (Box/box allows 1e-6 of float noise in the rotations, so it may also report boxes
//   that come within a few micrometres.)
//
// Events, Box2D sensor style: `Step` computes the new pair set in one pass, compares it with the
// previous step's and only then hands the events over, all "left" first, then all "entered", each
// sorted by (trigger index, other index). Leaving before entering lets an object that crosses from
// one zone into an adjoining one finish with the zone it now stands in.
// - A collider that is removed or disabled ends its pairs silently: no "left" event, now or later.
// - A collider added or enabled where it already overlaps gets its "entered" at the next Step.
// - Disabling and re-enabling between two steps ends the pair silently and enters it anew.
//
// Broad phase: a hash grid over the XZ plane (2 m cells) of the enabled triggers; each collider
// visits only the cells it covers, so a pass costs about one look-up per collider plus the
// exact tests of the pairs whose boxes overlap. A trigger or collider that spans many cells (a
// shop-wide zone, a floor) is checked against everything instead. While no trigger changes, a
// collider whose shape and state did not change since the last step keeps its pairs without a
// look-up: the cost follows what moves. Buffers are kept between steps: a step allocates only
// while the world grows.
//
// Main thread only. Not copyable (ids belong to one world).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/physics/ColliderId.h"
#include "engine/physics/CollisionShape.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerEvent.h"
#include "engine/physics/detail/PosedShape.h"
#include "engine/physics/detail/SpatialHashGrid.h"

namespace engine {

class CollisionWorld {
 public:
  CollisionWorld() = default;
  CollisionWorld(const CollisionWorld&) = delete;
  CollisionWorld& operator=(const CollisionWorld&) = delete;

  /// Adds an enabled collider; the id stays valid until Remove. ArgumentError for a bad shape.
  ColliderId Add(const CollisionShape& shape, bool isTrigger, void* userData = nullptr);
  /// Removes the collider; its pairs end without "left" events and `id` becomes stale.
  void Remove(ColliderId id);
  /// Moves or reshapes the collider; pairs follow at the next Step. Sending an unchanged shape
  /// costs only a comparison, so the scene may send every collider every step.
  void SetShape(ColliderId id, const CollisionShape& shape);
  /// A disabled collider takes no part in steps or rays; disabling ends its pairs silently.
  void SetEnabled(ColliderId id, bool enabled);

  /// True while `id` names a collider of this world (false once removed, and for the null id).
  bool IsValid(ColliderId id) const;
  bool IsEnabled(ColliderId id) const;
  bool IsTrigger(ColliderId id) const;
  /// The shape exactly as last given. The reference is valid until the next change to this world.
  const CollisionShape& Shape(ColliderId id) const;
  void* UserData(ColliderId id) const;
  /// Number of live colliders, enabled or not.
  std::size_t Count() const { return liveCount_; }

  /// The overlap pass of one fixed step; then calls `callback` once per event (it may be empty).
  /// The callback may change the world (see TriggerCallback); an event whose collider it removes
  /// or disables is not delivered. An exception from the callback leaves Step and drops the
  /// remaining events of this step. Calling Step from the callback throws std::logic_error.
  void Step(const TriggerCallback& callback);

  /// The nearest enabled collider along the ray within `maxDistance` metres (a hit at exactly
  /// that distance counts); triggers only when `includeTriggers`. A collider that contains the
  /// origin is not hit. `direction` needs a non-zero length (it is normalised); `maxDistance` may
  /// be +infinity but not negative. Cost grows with the number of colliders (no grid for rays).
  std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                    bool includeTriggers = false) const;

 private:
  // Cold per-slot data; the pass reads the parallel arrays below instead.
  struct Slot {
    CollisionShape shape;
    void* userData = nullptr;
    std::uint32_t generation = 1;
  };
  struct Flags {
    // Bumped whenever this collider's pairs must end silently (add, remove, disable), so a pair
    // remembered with an older value is dropped without a "left" event. Kept here, with what
    // the pass reads, rather than with the cold data.
    std::uint32_t serial = 0;
    bool alive = false;
    bool enabled = false;
    bool trigger = false;
    bool changed = false;  // non-trigger: listed in changed_
    bool Active() const { return alive && enabled; }
  };
  // A pair as the overlap pass remembers it; the pass keeps them sorted by (other, trigger).
  struct Pair {
    std::uint32_t trigger, other;
    std::uint32_t triggerSerial, otherSerial;
  };
  struct PendingEvent {
    TriggerEventKind kind;
    Pair pair;
  };

  // The slot of a valid id; MissingReferenceError naming `operation` otherwise.
  std::uint32_t Checked(ColliderId id, const char* operation) const;
  // The overlap pass: this step's pairs and, against last step's, the events.
  void FindPairs();
  // Events of one collider: last step's pairs [before, beforeEnd) against this step's from `now` on.
  void DiffRun(std::size_t before, std::size_t beforeEnd, std::size_t now);
  bool StillCurrent(const Pair& pair) const;
  // Marks what the next pass must look at again after a change to this slot.
  void Changed(std::uint32_t index);

  // Per slot, indexed alike.
  std::vector<Slot> slots_;
  std::vector<Flags> flags_;
  std::vector<detail::PosedShape> posed_;
  std::vector<detail::Aabb> aabbs_;
  std::vector<std::uint32_t> visitStamp_;   // the last collider query that saw this slot
  std::vector<std::uint32_t> freeSlots_;
  std::size_t liveCount_ = 0;

  // Buffers of the overlap pass, kept between steps.
  detail::SpatialHashGrid grid_;
  std::vector<std::uint32_t> members_;      // the enabled triggers, as the grid holds them
  bool triggersChanged_ = false;             // a trigger was added, removed, moved, enabled or disabled
  std::vector<std::uint32_t> changed_;      // colliders added, removed, moved or (dis)enabled since the last pass
  std::uint32_t stamp_ = 0;
  std::vector<std::uint32_t> candidates_;
  std::vector<Pair> pairs_;                 // this step's pairs
  std::vector<Pair> previousPairs_;         // the last step's pairs
  std::vector<PendingEvent> events_;        // this step's events: "left" ones, then "entered" ones
  std::vector<PendingEvent> entered_;
  bool delivering_ = false;
};

}  // namespace engine
