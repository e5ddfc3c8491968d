/*
 * Implements the object tree and the local poses on it. An object holds its components and its
 * children; a change of active state or parent first rewrites the cached active flags of the whole
 * subtree and only then tells the scene, which runs the callbacks. A transform stores only its
 * local pose, so world values are computed on each read by walking up the parents. The main
 * accessors throw MissingReferenceError once the object or component is marked destroyed.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// Ids run 1, 2, 3 and so on across all scenes and are not reused when an object dies.
std::uint64_t NextObjectId() {
  static std::uint64_t next = 1;
  return next++;
}
}  // namespace

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), id_(NextObjectId()) {}

SceneObject::~SceneObject() = default;

void SceneObject::CheckAlive(const char* what) const {
  if (destroyed_)
    throw MissingReferenceError("The scene object '" + name_ + "' has been destroyed but something is still trying to " +
                                what + ".");
}

Transform& SceneObject::GetTransform() const {
  CheckAlive("read its transform");
  return *transform_;
}

Scene& SceneObject::GetScene() const {
  CheckAlive("reach its scene");
  return *scene_;
}

Component& SceneObject::AddComponent(std::shared_ptr<Component> component) {
  CheckAlive("add a component to it");
  if (!component) throw ArgumentError("AddComponent: no component given for '" + name_ + "'");
  if (component->object_) throw ArgumentError("AddComponent: the component already sits on '" + component->object_->name_ + "'");
  // Taken before the move below, which leaves `component` empty.
  Component& c = *component;
  c.object_ = this;
  components_.push_back(std::move(component));
  // Comes last because the scene reads object_ at once and may run OnCreate inside this call,
  // which may already look up its object and sibling components.
  scene_->OnComponentAdded(c);
  return c;
}

void SceneObject::SetActive(bool active) {
  CheckAlive("change its active state");
  if (activeSelf_ == active) return;
  const bool was = activeInHierarchy_;
  activeSelf_ = active;
  RecomputeActive(parent_ ? parent_->activeInHierarchy_ : true);
  // Under an inactive parent, SetActive(true) sets activeSelf_ but activeInHierarchy_ stays false,
  // so no callback runs. Templates keep their flags up to date but never get callbacks.
  if (isTemplate_ || was == activeInHierarchy_) return;
  if (activeInHierarchy_) scene_->Activated(*this);
  else scene_->Deactivated(*this);
}

void SceneObject::RecomputeActive(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  // Each component carries a copy of the flag, so the two must change together.
  for (auto& c : components_) c->active_ = activeInHierarchy_;
  for (auto& child : children_) child->RecomputeActive(activeInHierarchy_);
}

int SceneObject::AddDestroyListener(std::function<void()> listener) {
  // The listeners of a destroyed object have already been taken, so a late one is called here and
  // not stored.
  if (destroyed_) {
    listener();
    return 0;
  }
  const int id = nextListenerId_++;
  destroyListeners_.emplace_back(id, std::move(listener));
  return id;
}

void SceneObject::RemoveDestroyListener(int id) {
  // An unknown id changes nothing. Once the scene has begun calling the listeners they are no
  // longer in this list, so removing one then does not stop it.
  std::erase_if(destroyListeners_, [id](const auto& entry) { return entry.first == id; });
}

// --- Component -------------------------------------------------------------------------------

SceneObject& Component::Object() const {
  // The scene marks components destroyed only after OnDestroy and the disposal of owned things, so
  // both can still reach the object.
  if (destroyed_ || !object_)
    throw MissingReferenceError("The " + TypeName() + " has been destroyed but something is still trying to access it.");
  return *object_;
}

Transform& Component::GetTransform() const { return *Object().transform_; }
Scene& Component::GetScene() const { return *Object().scene_; }

// Must not go through Object(), which calls this to build its error message.
std::string Component::TypeName() const { return type_ ? type_->name : DemangledTypeName(typeid(*this)); }

void Component::Own(std::shared_ptr<Disposable> d) {
  // The scene's release pass is over for this component, so nothing later would dispose `d`.
  if (destroyed_) {
    d->Dispose();
    return;
  }
  owned_.push_back(std::move(d));
}

// --- Transform -------------------------------------------------------------------------------

namespace {
struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale{1, 1, 1};
};

Pose WorldPose(const Transform& t) {
  Pose pose{t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
  for (const Transform* p = t.Parent(); p; p = p->Parent()) {
    // Scale, then rotate, then translate, one parent at a time. With a parent at x = 10, scale 2
    // and no rotation, local x = 1 becomes 10 + 2 * 1 = 12.
    pose.position = p->LocalPosition() + p->LocalRotation() * Vector3::Scale(p->LocalScale(), pose.position);
    pose.rotation = p->LocalRotation() * pose.rotation;
    // Multiplied per axis without regard to rotation, so below a rotated, unevenly scaled parent
    // it is only an approximation.
    pose.scale = Vector3::Scale(p->LocalScale(), pose.scale);
  }
  return pose;
}

// An axis scaled to zero maps back to 0 instead of infinity or NaN.
float SafeInverse(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }
}  // namespace

void Transform::Check() const {
  if (IsDestroyed()) throw MissingReferenceError("The Transform has been destroyed but something is still trying to access it.");
}

Transform* Transform::Parent() const {
  Check();
  SceneObject* p = Object().Parent();
  return p ? p->transform_ : nullptr;
}

Vector3 Transform::Position() const { Check(); return WorldPose(*this).position; }
Quaternion Transform::Rotation() const { Check(); return WorldPose(*this).rotation; }
Vector3 Transform::LossyScale() const { Check(); return WorldPose(*this).scale; }

Vector3 Transform::TransformPoint(Vector3 local) const {
  const Pose pose = WorldPose(*this);
  return pose.position + pose.rotation * Vector3::Scale(pose.scale, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Pose pose = WorldPose(*this);
  // Undoes WorldPose in reverse order: world x = 12 under a pose at 10 with scale 2 gives (12 -
  // 10) / 2 = 1.
  const Vector3 v = pose.rotation.Inverse() * (world - pose.position);
  return {v.x * SafeInverse(pose.scale.x), v.y * SafeInverse(pose.scale.y), v.z * SafeInverse(pose.scale.z)};
}

void Transform::SetPosition(Vector3 world) {
  Check();
  const Transform* p = Parent();
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
  Touch();
}

void Transform::SetRotation(Quaternion world) {
  Check();
  const Transform* p = Parent();
  // Normalized so that rounding errors do not build up over repeated calls.
  localRotation_ = (p ? p->Rotation().Inverse() * world : world).Normalized();
  Touch();
}

std::uint64_t Transform::PoseStamp() const {
  Check();
  std::uint64_t stamp = 0;
  // The highest version on the path to the root: versions 3, 7 and 5 give 7, so a newer version on
  // an ancestor also shows in its descendants.
  for (const SceneObject* o = &Object(); o; o = o->parent_) stamp = std::max(stamp, o->transform_->poseVersion_);
  return stamp;
}

void Transform::SetPositionAndRotation(Vector3 world, Quaternion rotation) {
  SetPosition(world);
  SetRotation(rotation);
}

int Transform::ChildCount() const { return static_cast<int>(Object().Children().size()); }

Transform& Transform::GetChild(int index) const {
  const auto& children = Object().Children();
  if (index < 0 || index >= static_cast<int>(children.size()))
    throw ArgumentError("GetChild(" + std::to_string(index) + ") on '" + Object().Name() + "', which has " +
                        std::to_string(children.size()) + " children");
  return children[static_cast<std::size_t>(index)]->GetTransform();
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  Check();
  SceneObject& self = Object();
  SceneObject* newParent = parent ? &parent->Object() : nullptr;
  // A cycle would make every walk up the parents endless, so this is refused before anything is
  // changed.
  for (SceneObject* p = newParent; p; p = p->Parent())
    if (p == &self) throw ArgumentError("SetParent: '" + self.Name() + "' cannot become a child of itself or of its own descendant");
  if (newParent == self.parent_) return;
  // Read before parent_ changes, since WorldPose follows the parents.
  const Pose before = WorldPose(*this);
  Scene& scene = *self.scene_;
  auto& oldSiblings = scene.SiblingsOf(self.parent_);
  auto it = std::find_if(oldSiblings.begin(), oldSiblings.end(), [&](const auto& s) { return s.get() == &self; });
  // Holds the object alive while it is in neither sibling list.
  std::shared_ptr<SceneObject> keep = *it;
  oldSiblings.erase(it);
  self.parent_ = newParent;
  Touch();
  scene.SiblingsOf(newParent).push_back(std::move(keep));
  if (keepWorldPose) {
    // Converts through the new parent, so parent_ must already be set.
    SetPosition(before.position);
    SetRotation(before.rotation);
    const Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
    // World scale 6 under a parent of scale 2 gives local scale 3.
    localScale_ = {before.scale.x * SafeInverse(ps.x), before.scale.y * SafeInverse(ps.y), before.scale.z * SafeInverse(ps.z)};
  }
  const bool was = self.activeInHierarchy_;
  self.RecomputeActive(newParent ? newParent->activeInHierarchy_ : true);
  if (!self.isTemplate_ && was != self.activeInHierarchy_) {
    if (self.activeInHierarchy_) scene.Activated(self);
    else scene.Deactivated(self);
  }
}

}  // namespace engine
