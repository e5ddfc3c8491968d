/*
 * Keeps the collision world in step with the scene's colliders and reports trigger overlaps to
 * components. Activation only queues a collider; Sync later adds it to the world and resends the
 * shapes that changed. Both the fixed step and ray casts call Sync first, so they work on current
 * poses. The world carries each Collider pointer as user data, which is how events and hits find
 * their way back to the scene.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

float Collider::Checked(float value, const char* field) const {
  if (value >= 0.0f) return value;
  Log::Error(TypeName() + " on '" + Object().Name() + "': field \"" + field + "\" is negative (" +
             std::to_string(value) + "); using its magnitude");
  return std::fabs(value);
}

void Collider::OnActivate() { GetScene().System<PhysicsSystem>().Register(*this); }
void Collider::OnDeactivate() { GetScene().System<PhysicsSystem>().Unregister(*this); }
void Collider::OnDestroy() { GetScene().System<PhysicsSystem>().Unregister(*this); }

// Overwrites the stored inputs as it compares, so a true result is given once per change and the
// caller must act on it. The stored pose stamp starts at 0, which no transform has, so the first
// call returns true.
bool Collider::ShapeChanged() {
  const ShapeInputs now{GetTransform().PoseStamp(), center, Extent()};
  auto same = [](Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };  // exact
  const bool changed =
      now.pose != shapeInputs_.pose || !same(now.center, shapeInputs_.center) || !same(now.extent, shapeInputs_.extent);
  shapeInputs_ = now;
  return changed;
}

namespace {
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

CollisionShape BoxCollider::WorldShape() const {
  const Transform& t = GetTransform();
  const Vector3 s = Abs(t.LossyScale());
  Vector3 half = Vector3::Scale(size, s) * 0.5f;
  // Checked is called here for its log line alone, with the smallest component; Abs then corrects
  // all three axes. At scale 1, size (2, -4, 1) logs -4 and gives half extents (1, 2, 0.5).
  if (size.x < 0 || size.y < 0 || size.z < 0) {
    Checked(std::min({size.x, size.y, size.z}), "size");
    half = Abs(half);
  }
  return BoxShape{t.TransformPoint(center), half, t.Rotation()};
}

// A sphere cannot stretch, so the largest axis scale wins: radius 0.5 under scale (1, 2, 3)
// becomes 1.5.
CollisionShape SphereCollider::WorldShape() const {
  const Transform& t = GetTransform();
  const Vector3 s = Abs(t.LossyScale());
  return SphereShape{t.TransformPoint(center), Checked(radius, "radius") * std::max({s.x, s.y, s.z})};
}

// The capsule runs along local Y, so height follows the Y scale and radius the larger of X and Z.
// Radius 0.5 and height 2 under scale (2, 3, 1) become 1 and 6.
CollisionShape CapsuleCollider::WorldShape() const {
  const Transform& t = GetTransform();
  const Vector3 s = Abs(t.LossyScale());
  return CapsuleShape{t.TransformPoint(center), Checked(radius, "radius") * std::max(s.x, s.z),
                      Checked(height, "height") * s.y, t.Rotation()};
}

PhysicsSystem::PhysicsSystem(Scene&) {}

void PhysicsSystem::Register(Collider& c) {
  // A collider that is already in the world or waiting is ignored, so it cannot be added twice.
  if (c.IsRegistered() || std::find(pending_.begin(), pending_.end(), &c) != pending_.end()) return;
  pending_.push_back(&c);
}

// Covers both states: a waiting collider just leaves the queue, a registered one is also removed
// from the world. The id is cleared after Remove, which needs it. A repeated call, as when
// destruction follows deactivation, does nothing.
void PhysicsSystem::Unregister(Collider& c) {
  std::erase(pending_, &c);
  if (!c.IsRegistered()) return;
  world_.Remove(c.id_);
  c.id_ = {};
  std::erase(colliders_, &c);
}

void PhysicsSystem::Sync() {
  // Colliders join at the first step (or ray) after their activation, so fields set right after
  // AddComponent (the trigger flag, sizes) are the ones the world sees.
  for (Collider* c : pending_) {
    // Called to record the inputs, not for its result; otherwise the loop below would send the
    // same shape again at once.
    c->ShapeChanged();
    c->id_ = world_.Add(c->WorldShape(), c->isTrigger, c);
    colliders_.push_back(c);
  }
  pending_.clear();
  // Most colliders stand still: their world shape is worked out again only when it may differ.
  for (Collider* c : colliders_)
    if (c->ShapeChanged()) world_.SetShape(c->id_, c->WorldShape());
}

void PhysicsSystem::OnFixedStep(float) {
  Sync();
  world_.Step([](const TriggerEvent& e) {
    auto* trigger = static_cast<Collider*>(e.triggerUserData);
    auto* other = static_cast<Collider*>(e.otherUserData);
    const bool entered = e.kind == TriggerEventKind::Entered;
    // Both objects hear of it; each callback may deactivate or destroy either side, so the
    // lists are copied and each side re-checked before it is told.
    auto tell = [entered](Collider& self, Collider& with) {
      if (!self.IsActiveAndAlive() || !with.IsActiveAndAlive()) return;
      auto components = self.Object().Components();
      for (auto& comp : components) {
        // An earlier callback in this loop may have destroyed a later component, and components
        // that have not started yet are not told.
        if (comp->IsDestroyed() || !comp->IsStarted()) continue;
        try {
          if (entered) comp->OnTriggerEnter(with);
          else comp->OnTriggerExit(with);
        } catch (const std::bad_alloc&) {
          throw;  // not this callback's failure: out of memory ends the game
        } catch (const std::exception& ex) {
          // The failure ends here, so the remaining components and the other collider still get
          // their calls.
          Log::Error("Unhandled exception in " + comp->TypeName() + (entered ? ".OnTriggerEnter" : ".OnTriggerExit") +
                     " on '" + self.Object().Name() + "': " + ex.what());
        }
      }
    };
    // The trigger's side is told first. If its callbacks deactivate or destroy either object, the
    // second call returns at its own check.
    tell(*trigger, *other);
    tell(*other, *trigger);
  });
}

std::optional<PhysicsHit> PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                 bool includeTriggers) {
  // Lets a ray hit colliders that were activated or moved since the last step. For new ones this
  // is also the moment isTrigger is read.
  Sync();
  auto hit = world_.Raycast(origin, direction, maxDistance, includeTriggers);
  if (!hit) return std::nullopt;
  return PhysicsHit{hit->point, hit->normal, hit->distance, static_cast<Collider*>(world_.UserData(hit->collider))};
}

std::optional<PhysicsHit> PhysicsSystem::RaycastCurrent(Vector3 origin, Vector3 direction, float maxDistance,
                                                        bool includeTriggers) {
  return Scene::Current().System<PhysicsSystem>().Raycast(origin, direction, maxDistance, includeTriggers);
}

void RegisterPhysicsComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<BoxCollider>("BoxCollider");
  r.Register<SphereCollider>("SphereCollider");
  r.Register<CapsuleCollider>("CapsuleCollider");
}

}  // namespace engine
