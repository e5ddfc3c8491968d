#pragma once
// Scene: owns every scene object, runs the frame and hosts the scene systems.
//
// The frame, one definition for the whole game (Step):
//   1. input snapshot (systems' OnFrameBegin);
//   2. start callbacks that are due (execution order);
//   3. fixed steps while the accumulator allows — each: start callbacks due, fixed-step
//      callbacks, then the physics step with trigger enter/exit (systems' OnFixedStep);
//   4. start callbacks due, then frame callbacks (execution order);
//   5. async continuations (delays, wait-until polls) and interval timers, in the order they
//      were registered;
//   6. tweens;
//   7. camera choice and blending;
//   8. deferred destruction — last, so that nothing is freed under a running pass;
//   9. rendering (front end only, outside Step).
// Callback lists are snapshotted before each pass: what a pass adds waits for the next one.
//
// One scene exists at a time and is "current" while it lives (Scene::Current()); the clock,
// the async scheduler and the tweens of the game are the current scene's.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

/// Where a clone goes. Without a parent and a pose it keeps the template's local pose as a root.
struct CloneParams {
  Transform* parent = nullptr;            ///< clone under this parent
  std::optional<Vector3> position;        ///< world position of the clone's root
  std::optional<Quaternion> rotation;     ///< world rotation of the clone's root
};

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// The scene that is alive; throws MissingReferenceError when there is none.
  static Scene& Current();
  static Scene* TryCurrent();

  Clock& GetClock() { return clock_; }

  /// A new empty active object (a root, or under `parent`).
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// A new template root: kept apart, never created or run, only cloned.
  SceneObject& CreateTemplate(std::string name);

  /// While a batch is open, creation callbacks wait; EndBatch runs them for every object made
  /// in the batch that is active, sorted by execution order (ties: scene order). Loading uses it.
  void BeginBatch();
  void EndBatch();

  /// Copies `source` and its subtree: serialized fields copied, references inside the subtree
  /// remapped to the copy, everything else constructed fresh. Creation callbacks of the copy
  /// run before this returns (when it is active). ArgumentError for a destroyed source or an
  /// unregistered component type.
  SceneObject& Clone(const SceneObject& source, const CloneParams& params = {});
  /// Clones the object carrying `component`; returns the copy's matching component.
  template <class T>
  T& Clone(const T& component, const CloneParams& params = {});

  /// Destroys `object` and its children at the end of this frame (step 8).
  void Destroy(SceneObject& object);
  /// Destroys every root not kept across loads, at once (between frames only).
  void UnloadAll();

  /// First component of class T in scene order (depth first); active objects only unless asked.
  template <class T>
  T* FindFirst(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const;

  const std::vector<std::shared_ptr<SceneObject>>& Roots() const { return roots_; }

  /// One frame (steps 1–8) of `unscaledDelta` real microseconds.
  void Step(Micros unscaledDelta);
  /// Frames of a fixed delta until `duration` of real time has passed (headless runs).
  void Run(Micros duration, Micros frameDelta = kHeadlessFrameDelta);
  static constexpr Micros kHeadlessFrameDelta = 16667;  // 1/60 s in whole microseconds
  /// At most this many fixed steps run in one frame; the rest of the backlog is dropped.
  static constexpr int kMaxFixedStepsPerFrame = 8;

  /// The system of class S, created on first use.
  template <class S>
  S& System();
  template <class S>
  S* FindSystem() const;

  /// True while Step runs (for guards that refuse re-entrant frames).
  bool InFrame() const { return inFrame_; }
  bool TearingDown() const { return tearingDown_; }
  /// Makes the current (or next) Step throw `failure` at its end, for a failure that ends the game
  /// but was met where nothing can be thrown (running out of memory inside a coroutine). The
  /// first one is kept. Allocates nothing.
  void FailFrame(std::exception_ptr failure) noexcept {
    if (!failure_) failure_ = failure;
  }

 private:
  friend class SceneObject;
  friend class Transform;
  void OnComponentAdded(Component& c);
  void CreateNow(Component& c);
  void Activated(SceneObject& object);
  void Deactivated(SceneObject& object);
  void RunDueStarts();
  void RunFixedCallbacks(float step);
  void RunFrameCallbacks();
  void FlushDestroyed();
  void DestroyNow(SceneObject& object);
  void CallOnDestroy(SceneObject& o);
  void Release(SceneObject& o);
  void MarkDestroyed(SceneObject& o);
  void CallDestroyListeners(SceneObject& o);
  void CompactAfterDestruction();
  void SortLists();
  std::vector<std::shared_ptr<SceneObject>>& SiblingsOf(SceneObject* parent);
  SceneSystem& AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system);
  template <class F>
  void ForEachSystem(F&& f);

  Clock clock_;
  std::vector<std::shared_ptr<SceneObject>> roots_;
  std::vector<std::shared_ptr<SceneObject>> templates_;
  std::vector<Component*> pendingCreate_;  // waiting for EndBatch
  std::vector<Component*> pendingStart_;
  bool startsMayBeDue_ = false;        // set by creations and activations, cleared by RunDueStarts
  std::vector<Component*> dueStarts_;  // scratch of RunDueStarts
  // Started components that use frame / fixed-step callbacks, sorted by (order, sequence).
  std::vector<Component*> frameList_;
  std::vector<Component*> fixedList_;
  bool listsDirty_ = false;
  std::vector<std::shared_ptr<SceneObject>> destroyQueue_;
  // Destroyed objects stay allocated until the callback lists no longer point at them.
  std::vector<std::shared_ptr<SceneObject>> graveyard_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::unordered_map<std::type_index, SceneSystem*> systemByType_;
  int batchDepth_ = 0;
  bool inFrame_ = false;
  bool tearingDown_ = false;
  std::exception_ptr failure_;
  Scene* previous_ = nullptr;
};

// --- templates -------------------------------------------------------------------------------

template <class T>
T& Scene::Clone(const T& component, const CloneParams& params) {
  const SceneObject& source = component.Object();
  int index = 0;
  for (const auto& c : source.Components()) {
    if (c.get() == &component) break;
    ++index;
  }
  SceneObject& copy = Clone(source, params);
  return dynamic_cast<T&>(*copy.Components().at(static_cast<std::size_t>(index)));
}

namespace detail {
template <class T>
void CollectInSubtree(const SceneObject& o, bool includeInactive, std::vector<T*>& out, bool firstOnly) {
  if (o.IsDestroyed() || (!includeInactive && !o.ActiveInHierarchy())) return;
  for (const auto& c : o.Components()) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (const auto& child : o.Children()) {
    CollectInSubtree(*child, includeInactive, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}
}  // namespace detail

template <class T>
T* Scene::FindFirst(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& root : roots_) {
    detail::CollectInSubtree(*root, includeInactive, out, true);
    if (!out.empty()) return out.front();
  }
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindAll(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& root : roots_) detail::CollectInSubtree(*root, includeInactive, out, false);
  return out;
}

template <class S>
S& Scene::System() {
  auto it = systemByType_.find(typeid(S));
  if (it != systemByType_.end()) return static_cast<S&>(*it->second);
  return static_cast<S&>(AddSystem(typeid(S), std::make_unique<S>(*this)));
}

template <class S>
S* Scene::FindSystem() const {
  auto it = systemByType_.find(typeid(S));
  return it == systemByType_.end() ? nullptr : static_cast<S*>(it->second);
}

}  // namespace engine
