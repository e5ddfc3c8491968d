#pragma once
// Colliders: the scene's face of the collision world. A collider follows its object's world pose
// (centre in the object's local space, size scaled by the object's scale) and takes part in the
// physics step while its object is active. Trigger colliders tell the components on their own
// object, and on the other collider's object, when another collider enters or leaves them:
// OnTriggerEnter / OnTriggerExit, delivered during the fixed step after the fixed-step callbacks.
// Deactivating or destroying either side ends an overlap silently (no OnTriggerExit).
#include <optional>

#include "engine/physics/CollisionWorld.h"
#include "engine/scene/Scene.h"

namespace engine {

class PhysicsSystem;

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vector3 center{};

  template <class V>
  void Fields(V& v) {
    v("isTrigger", isTrigger);
    v("center", center);
  }

  /// The collision shape in world space, as of now.
  virtual CollisionShape WorldShape() const = 0;
  /// The shape's own size fields (box size; sphere radius; capsule radius and height), which
  /// together with `center` and the object's world pose make the world shape.
  virtual Vector3 Extent() const = 0;
  /// Whether the collider currently takes part in the physics step. A collider joins at the first
  /// fixed step after its activation; `isTrigger` is read then.
  bool IsRegistered() const { return !id_.IsNull(); }

  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

 protected:
  /// Size values below zero are scene-data faults: logged once, then used as their magnitude.
  float Checked(float value, const char* field) const;

 private:
  friend class PhysicsSystem;
  /// Whether the world shape may differ from the one last handed to the world; notes the inputs.
  bool ShapeChanged();
  ColliderId id_{};
  struct ShapeInputs {
    std::uint64_t pose = 0;  // Transform::PoseStamp(); 0 never occurs
    Vector3 center, extent;
  } shapeInputs_;
};

class BoxCollider final : public Collider {
 public:
  Vector3 size{1, 1, 1};
  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("size", size);
  }
  CollisionShape WorldShape() const override;
  Vector3 Extent() const override { return size; }
};

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;
  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("radius", radius);
  }
  CollisionShape WorldShape() const override;
  Vector3 Extent() const override { return {radius, 0, 0}; }
};

/// A capsule along the object's local Y axis; `height` includes both caps.
class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("radius", radius);
    v("height", height);
  }
  CollisionShape WorldShape() const override;
  Vector3 Extent() const override { return {radius, height, 0}; }
};

/// A ray cast's nearest hit, with the collider it hit.
struct PhysicsHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
};

/// The scene system that owns the collision world and runs its step (step 3 of the frame).
class PhysicsSystem final : public SceneSystem {
 public:
  explicit PhysicsSystem(Scene& scene);

  /// Nearest hit along the ray within `maxDistance`; triggers are ignored unless asked for.
  std::optional<PhysicsHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                    bool includeTriggers = false);
  /// The current scene's ray cast.
  static std::optional<PhysicsHit> RaycastCurrent(Vector3 origin, Vector3 direction, float maxDistance,
                                                  bool includeTriggers = false);
  CollisionWorld& World() { return world_; }

  void OnFixedStep(float step) override;

 private:
  friend class Collider;
  void Register(Collider& c);
  void Sync();
  void Unregister(Collider& c);
  CollisionWorld world_;
  std::vector<Collider*> colliders_;
  std::vector<Collider*> pending_;  // activated since the last step
};

void RegisterPhysicsComponents();

}  // namespace engine
