#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/core/Log.h"
#include "engine/scene/AllocationCount.h"
#include "engine/timing/IntervalTimer.h"
#include "engine/tween/Tween.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// One list for all Recorder instantiations, so calls from components with different Order values
// keep their relative order. It outlives each test, hence the clear in SetUp.
std::vector<std::string> g_calls;

template <int Order>
class Recorder : public Component {
 public:
  std::string tag;
  // Lower values run first: -1000000, then -1, then 0.
  int ExecutionOrder() const override { return Order; }
  void OnCreate() override { g_calls.push_back("create " + Object().Name()); }
  void OnStart() override { g_calls.push_back("start " + Object().Name()); }
  void OnFrame() override { g_calls.push_back("frame " + Object().Name()); }
  void OnFixedStep(float) override { g_calls.push_back("fixed " + Object().Name()); }
  void OnDestroy() override { g_calls.push_back("destroy " + Object().Name()); }
};

struct Wiring : Component {
  Ref<SceneObject> target;
  std::vector<Ref<Transform>> points;
  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("points", points);
  }
};

class LifecycleTest : public SceneTest {
 protected:
  void SetUp() override { g_calls.clear(); }
  // Empties g_calls while returning it, so each comparison sees just the calls made since the
  // previous Take.
  std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
};

using V = std::vector<std::string>;

}  // namespace

TEST_F(LifecycleTest, LoadRunsCreationInExecutionOrderThenStartsBeforeTheFirstFrame) {
  scene.BeginBatch();
  // The objects are made in the order late, hub, area, which differs from their execution order; a
  // scene that simply used insertion order would fail.
  scene.CreateObject("late").AddComponent<Recorder<0>>();
  scene.CreateObject("hub").AddComponent<Recorder<-1000000>>();
  scene.CreateObject("area").AddComponent<Recorder<-1>>();
  EXPECT_TRUE(Take().empty()) << "creation waits for the end of the batch";
  scene.EndBatch();
  EXPECT_EQ(Take(), (V{"create hub", "create area", "create late"}));
  scene.Step(16667);  // 16.7 ms: no fixed step of 20 ms yet
  EXPECT_EQ(Take(), (V{"start hub", "start area", "start late", "frame hub", "frame area", "frame late"}));
  scene.Step(16667);  // the accumulator passes 20 ms: one fixed step before the frame callbacks
  // Two steps add up to 33334 microseconds: one fixed step of 20000 fits and 13334 remain, too
  // little for a second.
  EXPECT_EQ(Take(), (V{"fixed hub", "fixed area", "fixed late", "frame hub", "frame area", "frame late"}));
}

TEST_F(LifecycleTest, AnObjectInactiveAtLoadIsCreatedAtItsFirstActivation) {
  scene.BeginBatch();
  SceneObject& shelf = scene.CreateObject("shelf");
  shelf.SetActive(false);
  shelf.AddComponent<Recorder<0>>();
  SceneObject& child = scene.CreateObject("child", &shelf.GetTransform());
  child.AddComponent<Recorder<0>>();
  scene.EndBatch();
  Frames(2);
  EXPECT_TRUE(Take().empty());
  shelf.SetActive(true);
  EXPECT_EQ(Take(), (V{"create shelf", "create child"}));
  scene.Step(16667);
  // A single step of 16667 microseconds is shorter than a fixed step, so the fixed calls here rest
  // on time accumulated during the earlier inactive frames. Both starts still come before them.
  EXPECT_EQ(Take(), (V{"start shelf", "start child", "fixed shelf", "fixed child", "frame shelf", "frame child"}));
  shelf.SetActive(false);
  Frames(3);
  EXPECT_TRUE(Take().empty()) << "an inactive object gets no frame or fixed-step callbacks";
}

TEST_F(LifecycleTest, AComponentDeactivatedBeforeItsStartStartsWhenItsObjectIsActiveAgain) {
  SceneObject& stand = scene.CreateObject("stand");
  stand.AddComponent<Recorder<0>>();
  SceneObject& sign = scene.CreateObject("sign", &stand.GetTransform());
  sign.AddComponent<Recorder<0>>();
  stand.SetActive(false);  // created, not started
  Frames(3);
  EXPECT_EQ(Take(), (V{"create stand", "create sign"}));
  scene.CreateObject("other").SetActive(false);  // an unrelated activation change
  Frames(1);
  EXPECT_TRUE(Take().empty());
  stand.SetActive(true);
  scene.Step(16667);
  EXPECT_EQ(Take(), (V{"start stand", "start sign", "fixed stand", "fixed sign", "frame stand", "frame sign"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrameWithChildren) {
  SceneObject& parent = scene.CreateObject("parent");
  parent.AddComponent<Recorder<0>>();
  SceneObject& child = scene.CreateObject("child", &parent.GetTransform());
  child.AddComponent<Recorder<0>>();
  Ref<SceneObject> parentRef(parent), childRef(child);
  Frames(1);
  // The result is dropped on purpose of the next comparison: it removes the create, start and
  // frame calls of the first frame.
  Take();
  scene.Destroy(parent);
  EXPECT_TRUE(parentRef.IsAlive()) << "still there until the end of the frame";
  scene.Step(16667);
  // Destroy merely schedules the removal, so both objects get their fixed and frame calls once
  // more before the destroy calls, parent first.
  EXPECT_EQ(Take(), (V{"fixed parent", "fixed child", "frame parent", "frame child", "destroy parent", "destroy child"}));
  EXPECT_FALSE(parentRef.IsAlive());
  EXPECT_FALSE(childRef.IsAlive());
  EXPECT_THROW(parentRef->Name(), MissingReferenceError);
  EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(LifecycleTest, ReferencesToDestroyedOrUnsetTargetsThrowTypedErrors) {
  Ref<Transform> never;
  EXPECT_THROW(never.Get(), MissingReferenceError);
  SceneObject& o = scene.CreateObject("box");
  auto keep = o.shared_from_this();  // as a running coroutine would keep it
  auto& rec = o.AddComponent<Recorder<0>>();
  Ref<Recorder<0>> ref(rec);
  // A plain reference has no liveness check of its own; keep holds the object in memory so that
  // the Position call below can reach the transform and throw.
  Transform& t = o.GetTransform();
  scene.Destroy(o);
  Frames(1);
  EXPECT_FALSE(ref.IsAlive());
  EXPECT_EQ(ref.TryGet(), nullptr);
  try {
    ref.Get();
    // Reached when Get returns normally; FAIL then ends the test at once.
    FAIL();
  } catch (const MissingReferenceError& e) {
    EXPECT_NE(std::string(e.what()).find("destroyed"), std::string::npos);
  }
  EXPECT_THROW(t.Position(), MissingReferenceError);
}

TEST_F(LifecycleTest, AReadThroughAFieldNeverSetNamesTheObjectTheComponentAndTheField) {
  ComponentRegistry::Instance().Register<Wiring>("Wiring");
  Wiring& wiring = scene.CreateObject("panel").AddComponent<Wiring>();
  wiring.points = {Ref<Transform>(wiring.GetTransform()), Ref<Transform>()};
  const std::pair<std::function<void()>, const char*> reads[] = {
      {[&] { wiring.target.Get(); }, "object \"panel\" component Wiring field \"target\": the reference to a SceneObject was never set"},
      {[&] { wiring.points[1]->Position(); }, "object \"panel\" component Wiring field \"points[1]\": the reference to a Transform was never set"},
      {[] { Ref<Transform>().Get(); }, "A reference to engine::Transform was never set."},  // no field: the type alone
  };
  for (const auto& [read, message] : reads) {
    try {
      read();
      ADD_FAILURE() << message;
    } catch (const MissingReferenceError& e) {
      EXPECT_EQ(std::string(e.what()).find(message), 0u) << e.what();
    }
  }
}

TEST_F(LifecycleTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
    void OnFrame() override { throw std::runtime_error("boom"); }
  };
  LogCapture log;
  scene.CreateObject("bad").AddComponent<Thrower>();
  scene.CreateObject("good").AddComponent<Recorder<0>>();
  Frames(1);
  EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 1);
  // The throw must cost the other object nothing: its create, start and frame calls all arrive.
  EXPECT_EQ(Take(), (V{"create good", "start good", "frame good"}));
}

TEST_F(LifecycleTest, RunningOutOfMemoryIsNoCallbackFailureButEndsTheFrame) {
  struct Starter : Component {
    std::function<void(Component&)> start;
    void OnStart() override { start(*this); }
  };
  struct HungryCopy : Component {
    void OnCreate() override { throw std::bad_alloc(); }
  };
  ComponentRegistry::Instance().Register<HungryCopy>("LifecycleTest.HungryCopy");
  const auto outOfMemory = [] { throw std::bad_alloc(); };
  const std::pair<const char*, std::function<void(Component&)>> sources[] = {
      {"a frame callback", [&](Component&) { outOfMemory(); }},
      {"a coroutine", [&](Component&) { [&]() -> Task<void> { co_await Delay(20); outOfMemory(); }().Forget(); }},
      {"an interval timer", [&](Component& c) { IntervalTimer::Start(c, 20, outOfMemory); }},
      {"a tween's completion", [&](Component& c) { Tween::Move(c.GetTransform(), {1, 0, 0}, 0.02f).OnComplete(outOfMemory); }},
      {"a copy's creation", [&](Component& c) {
         SceneObject& original = c.GetScene().CreateTemplate("copy");
         original.AddComponent<HungryCopy>();
         c.GetScene().Clone(original);
       }},
  };
  for (const auto& [name, start] : sources) {
    LogCapture log;
    engine::Scene local;
    local.CreateObject("hungry").AddComponent<Starter>().start = start;
    bool thrown = false;
    for (int frame = 0; frame < 10 && !thrown; ++frame) {
      try {
        local.Step(16667);
      } catch (const std::bad_alloc&) {
        thrown = true;
      }
    }
    EXPECT_TRUE(thrown) << name << ": the frame ends and the host stops the game";
    EXPECT_TRUE(log.Lines().empty()) << name << ": a log line would need memory";
  }
}

TEST_F(LifecycleTest, TearingDownTheSceneAllocatesNothing) {
  struct Owner : Component {};
  auto local = std::make_unique<engine::Scene>();
  for (int i = 0; i < 50; ++i) {
    SceneObject& parent = local->CreateObject("parent");
    SceneObject& child = local->CreateObject("child", &parent.GetTransform());
    IntervalTimer::Start(child.AddComponent<Owner>(), 1000, [] {});
    Tween::Move(child.GetTransform(), {1, 0, 0}, 10.0f);
    child.AddDestroyListener([] {});
    local->CreateTemplate("template").AddComponent<Owner>();
  }
  local->Step(16667);
  allocation_count::Start();
  local.reset();
  EXPECT_EQ(allocation_count::Stop(), 0) << "teardown also runs when memory has run out";
}

TEST_F(LifecycleTest, TransformKeepsTheWorldPoseWhenReparentedAndCatchesCycles) {
  SceneObject& a = scene.CreateObject("a");
  a.GetTransform().SetPosition({10, 0, 0});
  a.GetTransform().SetEulerAngles({0, 90, 0});
  a.GetTransform().SetLocalScale({2, 2, 2});
  SceneObject& b = scene.CreateObject("b");
  b.GetTransform().SetPosition({10, 0, 2});
  b.GetTransform().SetParent(&a.GetTransform(), true);
  EXPECT_EQ(b.GetTransform().Position(), Vector3(10, 0, 2));
  // The world offset from a is (0, 0, 2). Undoing the 90 degree turn about y gives (-2, 0, 0), and
  // dividing by the scale of 2 gives (-1, 0, 0).
  EXPECT_EQ(b.GetTransform().LocalPosition(), Vector3(-1, 0, 0));
  EXPECT_EQ(b.GetTransform().LossyScale(), Vector3(1, 1, 1));
  // b is already a child of a, so this would close a loop.
  EXPECT_THROW(a.GetTransform().SetParent(&b.GetTransform()), ArgumentError);
  b.GetTransform().SetParent(nullptr, false);
  // Passing false keeps the local values instead of the world pose, so the local (-1, 0, 0)
  // becomes the world position once there is no parent.
  EXPECT_EQ(b.GetTransform().Position(), Vector3(-1, 0, 0));
  EXPECT_EQ(a.GetTransform().ChildCount(), 0);
}
