#include "engine/physics/CollisionWorld.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/physics/detail/Overlap.h"
#include "engine/physics/detail/RayIntersect.h"

namespace engine {
namespace {

[[noreturn]] void RefuseRay(const char* field, Vector3 value, const char* rule) {
  std::ostringstream message;
  message << "CollisionWorld::Raycast: " << field << " is " << value << ": " << rule;
  throw ArgumentError(message.str());
}

bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Exactly equal (Vector3's == has a tolerance): the scene re-sends every collider every step,
// and most of the shop stands still.
bool SameShape(const CollisionShape& a, const CollisionShape& b) {
  if (a.index() != b.index()) return false;
  if (const auto* box = std::get_if<BoxShape>(&a)) {
    const auto& other = std::get<BoxShape>(b);
    return Same(box->center, other.center) && Same(box->halfExtents, other.halfExtents) &&
           Same(box->rotation, other.rotation);
  }
  if (const auto* sphere = std::get_if<SphereShape>(&a)) {
    const auto& other = std::get<SphereShape>(b);
    return Same(sphere->center, other.center) && sphere->radius == other.radius;
  }
  const auto& capsule = std::get<CapsuleShape>(a);
  const auto& other = std::get<CapsuleShape>(b);
  return Same(capsule.center, other.center) && capsule.radius == other.radius && capsule.height == other.height &&
         Same(capsule.rotation, other.rotation);
}

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

std::uint32_t CollisionWorld::Checked(ColliderId id, const char* operation) const {
  if (!IsValid(id)) {
    std::ostringstream message;
    message << "CollisionWorld::" << operation << ": " << id
            << " is not a collider of this world (null, removed, or from another world); "
               "keep an id only until you remove its collider, IsValid tells.";
    throw MissingReferenceError(message.str());
  }
  return id.index;
}

bool CollisionWorld::IsValid(ColliderId id) const {
  return !id.IsNull() && id.index < slots_.size() && flags_[id.index].alive &&
         slots_[id.index].generation == id.generation;
}

bool CollisionWorld::IsEnabled(ColliderId id) const { return flags_[Checked(id, "IsEnabled")].enabled; }
bool CollisionWorld::IsTrigger(ColliderId id) const { return flags_[Checked(id, "IsTrigger")].trigger; }
const CollisionShape& CollisionWorld::Shape(ColliderId id) const { return slots_[Checked(id, "Shape")].shape; }
void* CollisionWorld::UserData(ColliderId id) const { return slots_[Checked(id, "UserData")].userData; }

ColliderId CollisionWorld::Add(const CollisionShape& shape, bool isTrigger, void* userData) {
  const detail::PosedShape posed = detail::Pose(ValidatedShape(shape));  // refuse before anything changes
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
    flags_.emplace_back();
    posed_.emplace_back();
    aabbs_.emplace_back();
    visitStamp_.push_back(0);
  }
  Slot& slot = slots_[index];
  posed_[index] = posed;
  aabbs_[index] = posed.bounds;
  slot.shape = shape;
  slot.userData = userData;
  flags_[index] = {.serial = flags_[index].serial + 1, .alive = true, .enabled = true, .trigger = isTrigger};
  Changed(index);
  ++liveCount_;
  return {index, slot.generation};
}

void CollisionWorld::Remove(ColliderId id) {
  const std::uint32_t index = Checked(id, "Remove");
  Slot& slot = slots_[index];
  Changed(index);
  flags_[index] = {.serial = flags_[index].serial + 1};
  slot.userData = nullptr;
  if (++slot.generation == 0) slot.generation = 1;  // 0 is the null id's
  freeSlots_.push_back(index);
  --liveCount_;
}

void CollisionWorld::SetShape(ColliderId id, const CollisionShape& shape) {
  const std::uint32_t index = Checked(id, "SetShape");
  if (SameShape(slots_[index].shape, shape)) return;
  posed_[index] = detail::Pose(ValidatedShape(shape));
  aabbs_[index] = posed_[index].bounds;
  slots_[index].shape = shape;
  Changed(index);
}

void CollisionWorld::SetEnabled(ColliderId id, bool enabled) {
  const std::uint32_t index = Checked(id, "SetEnabled");
  if (flags_[index].enabled == enabled) return;
  flags_[index].enabled = enabled;
  if (!enabled) ++flags_[index].serial;
  Changed(index);
}

void CollisionWorld::Changed(std::uint32_t index) {
  Flags& flags = flags_[index];
  if (flags.trigger) {
    triggersChanged_ = true;
  } else if (!flags.changed) {
    flags.changed = true;
    changed_.push_back(index);
  }
}

bool CollisionWorld::StillCurrent(const Pair& pair) const {
  const Flags& t = flags_[pair.trigger];
  const Flags& o = flags_[pair.other];
  return t.Active() && t.serial == pair.triggerSerial && o.Active() && o.serial == pair.otherSerial;
}

void CollisionWorld::FindPairs() {
  // The grid holds the triggers, the few; each collider asks for the cells it covers, about one
  // look-up each. Zones rarely change and most of the shop stands still: while no trigger
  // changed, only the colliders that changed are looked at again, and everybody else keeps last
  // step's pairs, copied over in runs.
  const auto slotCount = static_cast<std::uint32_t>(slots_.size());
  const bool everyCollider = triggersChanged_;
  if (triggersChanged_) {
    members_.clear();
    for (std::uint32_t i = 0; i < slotCount; ++i)
      if (flags_[i].Active() && flags_[i].trigger) members_.push_back(i);
    grid_.Build(members_, aabbs_);
    triggersChanged_ = false;
  }
  pairs_.clear();
  events_.clear();
  entered_.clear();

  if (everyCollider) {
    changed_.clear();
    for (std::uint32_t o = 0; o < slotCount; ++o) {
      flags_[o].changed = false;  // also of disabled ones, so enabling lists them again
      if (flags_[o].Active() && !flags_[o].trigger) changed_.push_back(o);
    }
  } else {
    std::sort(changed_.begin(), changed_.end());
    changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
  }

  // Both pair lists are sorted by (other, trigger). A slot in `changed_` that is no longer an
  // enabled collider was removed or disabled: its old pairs end without events.
  const std::size_t previousCount = previousPairs_.size();
  std::size_t previous = 0;
  for (const std::uint32_t o : changed_) {
    // The gaps between changed colliders are short: walking them beats a binary search.
    for (; previous < previousCount && previousPairs_[previous].other < o; ++previous)
      if (!everyCollider) pairs_.push_back(previousPairs_[previous]);
    const std::size_t runStart = previous;
    while (previous < previousCount && previousPairs_[previous].other == o) ++previous;
    const std::size_t runEnd = previous;
    Flags& flags = flags_[o];
    flags.changed = false;
    if (!flags.Active() || flags.trigger || members_.empty()) continue;

    if (++stamp_ == 0) {
      std::fill(visitStamp_.begin(), visitStamp_.end(), 0);
      stamp_ = 1;
    }
    candidates_.clear();
    const detail::PosedShape& other = posed_[o];
    grid_.Query(aabbs_[o], [&](std::uint32_t t) {
      if (visitStamp_[t] == stamp_) return;
      visitStamp_[t] = stamp_;
      if (detail::ShapesOverlap(posed_[t], other)) candidates_.push_back(t);
    });
    std::sort(candidates_.begin(), candidates_.end());
    const std::uint32_t otherSerial = flags.serial;
    const std::size_t newStart = pairs_.size();
    for (const std::uint32_t t : candidates_) pairs_.push_back({t, o, flags_[t].serial, otherSerial});
    DiffRun(runStart, runEnd, newStart);
  }
  // After a full pass nothing of the old list is kept: its pairs either were found again or
  // ended (their trigger or collider changed, or is gone).
  if (!everyCollider) {
    pairs_.insert(pairs_.end(), previousPairs_.begin() + static_cast<std::ptrdiff_t>(previous), previousPairs_.end());
  }
  changed_.clear();

  // Delivery order: by trigger, then other. The event lists are short; sorting them is cheap.
  const auto byTrigger = [](const PendingEvent& a, const PendingEvent& b) {
    return a.pair.trigger < b.pair.trigger || (a.pair.trigger == b.pair.trigger && a.pair.other < b.pair.other);
  };
  std::sort(events_.begin(), events_.end(), byTrigger);
  std::sort(entered_.begin(), entered_.end(), byTrigger);
  events_.insert(events_.end(), entered_.begin(), entered_.end());
  std::swap(previousPairs_, pairs_);
}

void CollisionWorld::DiffRun(std::size_t before, std::size_t beforeEnd, std::size_t now) {
  // Last step's and this step's pairs of one collider, both sorted by trigger.
  const std::size_t nowEnd = pairs_.size();
  while (before < beforeEnd || now < nowEnd) {
    if (now == nowEnd || (before < beforeEnd && previousPairs_[before].trigger < pairs_[now].trigger)) {
      // Lost this step; a pair ended by remove or disable is dropped without a word.
      if (StillCurrent(previousPairs_[before])) events_.push_back({TriggerEventKind::Left, previousPairs_[before]});
      ++before;
    } else if (before == beforeEnd || pairs_[now].trigger < previousPairs_[before].trigger) {
      entered_.push_back({TriggerEventKind::Entered, pairs_[now]});
      ++now;
    } else {
      // The same two slots: a continuing pair, unless one of them was re-added or re-enabled
      // since, which ended the old pair silently and begins a new one.
      const Pair& old = previousPairs_[before];
      if (old.triggerSerial != pairs_[now].triggerSerial || old.otherSerial != pairs_[now].otherSerial)
        entered_.push_back({TriggerEventKind::Entered, pairs_[now]});
      ++before;
      ++now;
    }
  }
}

void CollisionWorld::Step(const TriggerCallback& callback) {
  if (delivering_) {
    throw std::logic_error(
        "CollisionWorld::Step was called from its own trigger callback; step once per fixed step, "
        "from the frame loop.");
  }
  FindPairs();
  if (!callback) return;

  struct DeliveryGuard {
    bool& flag;
    explicit DeliveryGuard(bool& f) : flag(f) { flag = true; }
    ~DeliveryGuard() { flag = false; }
  } guard(delivering_);
  // events_ is only written by Step, so the callback may change the world while we walk it.
  for (std::size_t k = 0; k < events_.size(); ++k) {
    const PendingEvent pending = events_[k];
    if (!StillCurrent(pending.pair)) continue;  // removed or disabled by an earlier callback
    const Slot& t = slots_[pending.pair.trigger];
    const Slot& o = slots_[pending.pair.other];
    callback(TriggerEvent{pending.kind, {pending.pair.trigger, t.generation}, {pending.pair.other, o.generation},
                          t.userData, o.userData});
  }
}

std::optional<RaycastHit> CollisionWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                  bool includeTriggers) const {
  if (!IsFinite(origin)) RefuseRay("origin", origin, "it must be a finite point.");
  if (!IsFinite(direction)) RefuseRay("direction", direction, "it must be a finite vector.");
  // Scaled before normalising so neither huge nor tiny components overflow or vanish.
  const float largest = std::max({std::fabs(direction.x), std::fabs(direction.y), std::fabs(direction.z)});
  if (largest == 0) RefuseRay("direction", direction, "a ray needs a non-zero direction.");
  direction = direction / largest;
  direction = direction / direction.Magnitude();
  if (std::isnan(maxDistance) || maxDistance < 0) {
    std::ostringstream message;
    message << "CollisionWorld::Raycast: maxDistance is " << maxDistance
            << ": it must be zero or positive metres (infinity for no limit).";
    throw ArgumentError(message.str());
  }

  std::optional<RaycastHit> best;
  float reach = maxDistance;
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (!flags_[i].Active() || (flags_[i].trigger && !includeTriggers)) continue;
    if (!detail::RayMeetsAabb(aabbs_[i], origin, direction, reach)) continue;
    const auto hit = detail::IntersectRay(posed_[i], origin, direction, reach);
    // Strictly nearer only: on a tie the lower slot keeps the hit, so the answer is repeatable.
    if (hit && (!best || hit->distance < best->distance)) {
      best = RaycastHit{origin + direction * hit->distance, hit->normal, hit->distance, {i, slots_[i].generation}};
      reach = hit->distance;
    }
  }
  return best;
}

}  // namespace engine
