#include "engine/scene/Scene.h"

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

Scene* g_scene = nullptr;
// Shared by all scenes and only ever incremented, so it breaks ties between components of equal
// order by the time they were added.
std::uint64_t g_sequence = 0;

// Callbacks run under a guard: an exception in one component's callback is logged and the frame
// goes on, as a player would expect of a game that must keep running. Running out of memory is
// not one callback's failure: it leaves the frame and ends the game, except while the scene is
// torn down, which must run to its end.
template <class F>
void Guarded(Component& c, const char* callback, F&& f) {
  try {
    try {
      f();
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& e) {
      std::string where = c.IsDestroyed() ? std::string("a destroyed object") : "'" + c.Object().Name() + "'";
      Log::Error("Unhandled exception in " + c.TypeName() + "." + callback + " on " + where + ": " + e.what());
    }
  } catch (const std::bad_alloc&) {
    if (!c.GetScene().TearingDown()) throw;
  }
}

// Depth first, by index: allocates nothing (teardown runs also when memory has run out).
template <class F>
void ForEachInTree(SceneObject& object, F&& f) {
  f(object);
  for (std::size_t i = 0; i < object.Children().size(); ++i) ForEachInTree(*object.Children()[i], f);
}

}  // namespace

// By index: a pass may create a system (the first tween started from a coroutine), which grows
// the list; the new system joins from its next hook.
template <class F>
void Scene::ForEachSystem(F&& f) {
  // The count is taken once, so a system added during the pass is left out. Growth moves the
  // unique_ptrs but not the systems, so the reference given to f stays valid.
  const std::size_t n = systems_.size();
  for (std::size_t i = 0; i < n; ++i) f(*systems_[i]);
}

Scene::Scene() : previous_(g_scene) {
  g_scene = this;
  Clock::SetCurrent(&clock_);
}

Scene::~Scene() {
  // Allocates nothing of its own: the scene also goes away when memory has run out. By index and
  // in place: while tearing down, DestroyNow leaves the lists as they are (they are cleared below).
  tearingDown_ = true;
  ForEachSystem([&](SceneSystem& s) { s.OnTeardown(); });
  for (std::size_t i = 0; i < roots_.size(); ++i)
    if (!roots_[i]->destroyed_) DestroyNow(*roots_[i]);
  for (std::size_t i = 0; i < templates_.size(); ++i)
    if (!templates_[i]->destroyed_) DestroyNow(*templates_[i]);
  ForEachSystem([&](SceneSystem& s) { s.OnTeardown(); });
  frameList_.clear();
  fixedList_.clear();
  pendingStart_.clear();
  pendingCreate_.clear();
  graveyard_.clear();
  roots_.clear();
  templates_.clear();
  destroyQueue_.clear();
  while (!systems_.empty()) systems_.pop_back();
  systemByType_.clear();
  g_scene = previous_;
  Clock::SetCurrent(previous_ ? &previous_->clock_ : nullptr);
}

Scene& Scene::Current() {
  if (!g_scene) throw MissingReferenceError("No scene is running. Create an engine::Scene first.");
  return *g_scene;
}
Scene* Scene::TryCurrent() { return g_scene; }

SceneSystem& Scene::AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system) {
  SceneSystem& ref = *system;
  systems_.push_back(std::move(system));
  systemByType_[type] = &ref;
  return ref;
}

std::vector<std::shared_ptr<SceneObject>>& Scene::SiblingsOf(SceneObject* parent) {
  // A null parent means the root list. Template roots live in templates_, which DestroyNow selects
  // for itself.
  if (!parent) return roots_;
  return parent->children_;
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  SceneObject* parentObject = parent ? &parent->Object() : nullptr;
  auto object = std::shared_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject& o = *object;
  o.parent_ = parentObject;
  // Template and active states are inherited before any component is added, because
  // OnComponentAdded reads both to decide whether callbacks may run.
  o.isTemplate_ = parentObject && parentObject->isTemplate_;
  o.activeInHierarchy_ = parentObject ? parentObject->activeInHierarchy_ : true;
  SiblingsOf(parentObject).push_back(std::move(object));
  auto transform = std::make_shared<Transform>();
  // transform_ is set before AddComponent, so the object already has its transform when the
  // component is announced.
  o.transform_ = transform.get();
  o.AddComponent(std::move(transform));
  return o;
}

SceneObject& Scene::CreateTemplate(std::string name) {
  auto object = std::shared_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject& o = *object;
  o.isTemplate_ = true;
  templates_.push_back(std::move(object));
  auto transform = std::make_shared<Transform>();
  o.transform_ = transform.get();
  o.AddComponent(std::move(transform));
  return o;
}

void Scene::OnComponentAdded(Component& c) {
  // These fields must be filled before CreateNow, which checks the active state and may run user
  // callbacks at once.
  c.active_ = c.object_->activeInHierarchy_;
  c.sequence_ = ++g_sequence;
  c.order_ = c.ExecutionOrder();
  c.type_ = ComponentRegistry::Instance().Find(typeid(c));
  if (dynamic_cast<Transform*>(&c)) {  // the transform has no callbacks of its own
    // Marked as created and started without entering pendingStart_, so a Transform never reaches
    // the callback lists.
    c.created_ = c.started_ = true;
    return;
  }
  SceneObject& o = *c.object_;
  if (o.isTemplate_ || !o.activeInHierarchy_) return;  // created at first activation
  if (batchDepth_ > 0) pendingCreate_.push_back(&c);
  else CreateNow(c);
}

void Scene::CreateNow(Component& c) {
  if (c.created_ || c.destroyed_) return;
  c.created_ = true;
  pendingStart_.push_back(&c);
  startsMayBeDue_ = true;
  Guarded(c, "OnCreate", [&] { c.OnCreate(); });
  if (c.IsActiveAndAlive()) Guarded(c, "OnActivate", [&] { c.OnActivate(); });
}

void Scene::BeginBatch() { ++batchDepth_; }

void Scene::EndBatch() {
  if (batchDepth_ == 0) throw ArgumentError("Scene::EndBatch without BeginBatch");
  // Only the outermost EndBatch releases the callbacks; inner ones just lower the depth.
  if (--batchDepth_ > 0) return;
  // Moved to a local list because creation callbacks may add components or open a batch of their
  // own, which would change pendingCreate_ during the loop.
  auto pending = std::move(pendingCreate_);
  pendingCreate_.clear();
  // Orders 5, -1, 5 with sequences 1, 2, 3 run as sequences 2, 1, 3. Components skipped below for
  // being inactive keep created_ false, so Activated creates them later.
  std::stable_sort(pending.begin(), pending.end(), [](const Component* a, const Component* b) {
    if (a->order_ != b->order_) return a->order_ < b->order_;
    return a->sequence_ < b->sequence_;
  });
  for (Component* c : pending)
    if (!c->destroyed_ && c->object_->activeInHierarchy_) CreateNow(*c);
}

void Scene::Activated(SceneObject& object) {
  startsMayBeDue_ = true;  // a component waiting for its start may be active now
  // Walk the subtree that just became active; a child inactive by itself stays as it is.
  std::vector<SceneObject*> stack{&object};
  std::vector<Component*> order;
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy_ || o->destroyed_) continue;
    for (auto& c : o->components_) order.push_back(c.get());
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  for (Component* c : order) {
    if (c->destroyed_ || !c->object_->activeInHierarchy_) continue;
    if (dynamic_cast<Transform*>(c)) continue;
    if (!c->created_) {
      if (batchDepth_ > 0) pendingCreate_.push_back(c);
      else CreateNow(*c);
    } else {
      Guarded(*c, "OnActivate", [&] { c->OnActivate(); });
    }
  }
}

void Scene::Deactivated(SceneObject& object) {
  // RecomputeActive has already cleared activeInHierarchy_ for the whole subtree, so the walk uses
  // activeSelf_ to tell which children were active until now.
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components_)
      if (c->created_ && !c->destroyed_ && !dynamic_cast<Transform*>(c.get()))
        Guarded(*c, "OnDeactivate", [&] { c->OnDeactivate(); });
    // Children that were inactive already had no transition.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
      if ((*it)->activeSelf_) stack.push_back(it->get());
  }
}

void Scene::RunDueStarts() {
  // Components wait here while inactive; they can only become due by a creation or an activation.
  if (!startsMayBeDue_) return;
  startsMayBeDue_ = false;
  std::vector<Component*> due = std::move(dueStarts_);  // keeps its capacity from call to call
  due.clear();
  std::size_t kept = 0;
  for (Component* c : pendingStart_) {
    if (c->destroyed_) continue;
    if (c->IsActiveAndAlive()) {
      due.push_back(c);
    } else {
      pendingStart_[kept++] = c;
    }
  }
  pendingStart_.resize(kept);
  if (due.empty()) {
    dueStarts_ = std::move(due);
    return;
  }
  std::stable_sort(due.begin(), due.end(), [](const Component* a, const Component* b) {
    if (a->order_ != b->order_) return a->order_ < b->order_;
    return a->sequence_ < b->sequence_;
  });
  for (Component* c : due) {
    if (c->destroyed_) continue;
    if (!c->IsActiveAndAlive()) {  // deactivated by an earlier start callback of this pass
      pendingStart_.push_back(c);
      continue;
    }
    c->started_ = true;
    frameList_.push_back(c);
    fixedList_.push_back(c);
    listsDirty_ = true;
    Guarded(*c, "OnStart", [&] { c->OnStart(); });
  }
  dueStarts_ = std::move(due);
}

void Scene::SortLists() {
  // Only additions set the flag, as erasing entries leaves the rest in order.
  if (!listsDirty_) return;
  auto byOrder = [](const Component* a, const Component* b) {
    if (a->order_ != b->order_) return a->order_ < b->order_;
    return a->sequence_ < b->sequence_;
  };
  std::stable_sort(frameList_.begin(), frameList_.end(), byOrder);
  std::stable_sort(fixedList_.begin(), fixedList_.end(), byOrder);
  listsDirty_ = false;
}

namespace {
// Runs `call` over a snapshot of `list` (what joins during the pass waits for the next one), then
// drops the components that turned out not to use this callback.
template <class Call, class Uses>
void RunPass(std::vector<Component*>& list, Call call, Uses uses) {
  const std::size_t n = list.size();
  bool unused = false;
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c->IsActiveAndAlive()) continue;
    call(*c);
    // Read after the call, so a component gets at least one call before it can be dropped. Erasing
    // waits until the loop ends to keep the indexes valid.
    unused |= !uses(*c);
  }
  if (unused) std::erase_if(list, [&](Component* c) { return !uses(*c); });
}
}  // namespace

void Scene::RunFixedCallbacks(float step) {
  SortLists();
  RunPass(fixedList_, [step](Component& c) { Guarded(c, "OnFixedStep", [&] { c.OnFixedStep(step); }); },
          [](const Component& c) { return c.usesFixedStep_; });
}

void Scene::RunFrameCallbacks() {
  SortLists();
  RunPass(frameList_, [](Component& c) { Guarded(c, "OnFrame", [&] { c.OnFrame(); }); },
          [](const Component& c) { return c.usesFrame_; });
}

void Scene::Step(Micros unscaledDelta) {
  if (inFrame_) throw ArgumentError("Scene::Step was called from inside a frame; frames do not nest");
  struct FrameGuard {
    bool& flag;
    ~FrameGuard() { flag = false; }
  } guard{inFrame_};
  inFrame_ = true;

  clock_.BeginFrame(unscaledDelta);
  ForEachSystem([&](SceneSystem& s) { s.OnFrameBegin(); });
  RunDueStarts();

  const Micros fixed = clock_.FixedStep();
  Micros& acc = clock_.FixedAccumulator();
  for (int steps = 0; acc >= fixed; ++steps) {
    if (steps == kMaxFixedStepsPerFrame) {
      acc %= fixed;
      break;
    }
    acc -= fixed;
    clock_.EnterFixedStep();
    RunDueStarts();
    RunFixedCallbacks(MicrosToSeconds(fixed));
    ForEachSystem([&](SceneSystem& s) { s.OnFixedStep(MicrosToSeconds(fixed)); });
    clock_.LeaveFixedStep();
  }

  RunDueStarts();
  RunFrameCallbacks();
  ForEachSystem([&](SceneSystem& s) { s.OnAsync(); });
  ForEachSystem([&](SceneSystem& s) { s.OnTweens(); });
  ForEachSystem([&](SceneSystem& s) { s.OnCameras(); });
  FlushDestroyed();
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void Scene::Run(Micros duration, Micros frameDelta) {
  // A zero delta would never advance t and the loop would not end.
  if (frameDelta <= 0) throw ArgumentError("Scene::Run needs a positive frame delta");
  // A last partial frame is run in full: a duration of 50000 with a delta of 16667 gives three
  // frames, 50001 in total.
  for (Micros t = 0; t < duration; t += frameDelta) Step(frameDelta);
}

void Scene::Destroy(SceneObject& object) {
  if (object.destroyRequested_ || object.destroyed_) return;
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // Marking the whole subtree makes a later Destroy on a child do nothing, so one queue entry
    // covers them all.
    o->destroyRequested_ = true;
    for (auto& child : o->children_) stack.push_back(child.get());
  }
  destroyQueue_.push_back(object.shared_from_this());
}

void Scene::FlushDestroyed() {
  bool any = false;
  // Loops because OnDestroy callbacks and listeners may queue more objects, which then go in the
  // same frame.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& o : queue)
      if (!o->destroyed_) {
        DestroyNow(*o);
        any = true;
      }
  }
  if (any) CompactAfterDestruction();
}

void Scene::CompactAfterDestruction() {
  // Reads the component itself, so the erasures must come before graveyard_.clear() frees it.
  auto dead = [](Component* c) { return c->destroyed_; };
  std::erase_if(frameList_, dead);
  std::erase_if(fixedList_, dead);
  std::erase_if(pendingStart_, dead);
  std::erase_if(pendingCreate_, dead);
  graveyard_.clear();
}

// Destruction of one subtree runs in four passes, each over the whole subtree before the next:
// destroy callbacks, release of owned things, marking, destroy listeners.
void Scene::CallOnDestroy(SceneObject& o) {
  for (auto& c : o.components_)
    if (c->created_ && !dynamic_cast<Transform*>(c.get())) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
}

void Scene::Release(SceneObject& o) {
  for (auto& c : o.components_) {
    auto owned = std::move(c->owned_);
    c->owned_.clear();
    for (auto& d : owned) d->Dispose();
  }
  ForEachSystem([&](SceneSystem& s) { s.OnObjectDestroyed(o); });
}

void Scene::MarkDestroyed(SceneObject& o) {
  o.destroyed_ = true;
  for (auto& c : o.components_) c->destroyed_ = true;
}

void Scene::CallDestroyListeners(SceneObject& o) {
  auto listeners = std::move(o.destroyListeners_);
  o.destroyListeners_.clear();
  for (auto& [id, listener] : listeners) {
    try {
      listener();
    } catch (const std::exception& e) {
      if (tearingDown_) continue;  // nothing may leave the teardown, and a log line could fail
      Log::Error(std::string("Unhandled exception in a destroy listener of '") + o.name_ + "': " + e.what());
    }
  }
}

void Scene::DestroyNow(SceneObject& object) {
  if (tearingDown_) {  // in place, without lists: the whole scene goes, and memory may have run out
    ForEachInTree(object, [&](SceneObject& o) { o.destroyRequested_ = true; });
    ForEachInTree(object, [&](SceneObject& o) { CallOnDestroy(o); });
    ForEachInTree(object, [&](SceneObject& o) { Release(o); });
    ForEachInTree(object, [&](SceneObject& o) { MarkDestroyed(o); });
    ForEachInTree(object, [&](SceneObject& o) { CallDestroyListeners(o); });
    return;
  }
  std::shared_ptr<SceneObject> keep = object.shared_from_this();
  std::vector<SceneObject*> subtree;
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->destroyed_) continue;
    subtree.push_back(o);
    o->destroyRequested_ = true;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  for (SceneObject* o : subtree) CallOnDestroy(*o);
  for (SceneObject* o : subtree) Release(*o);
  for (SceneObject* o : subtree) MarkDestroyed(*o);
  for (SceneObject* o : subtree) CallDestroyListeners(*o);
  auto& siblings = object.isTemplate_ && !object.parent_ ? templates_ : SiblingsOf(object.parent_);
  std::erase_if(siblings, [&](const auto& s) { return s.get() == &object; });
  graveyard_.push_back(std::move(keep));
}

void Scene::UnloadAll() {
  if (inFrame_) throw ArgumentError("Scene::UnloadAll must be called between frames");
  // A copy, because DestroyNow erases from roots_. Templates are not touched, and roots created by
  // callbacks during the unload are not in the copy, so they stay.
  auto roots = roots_;
  for (auto& r : roots)
    if (!r->keepAcrossLoads_ && !r->destroyed_) DestroyNow(*r);
  CompactAfterDestruction();
}

}  // namespace engine
