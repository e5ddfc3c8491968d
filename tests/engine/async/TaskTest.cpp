/*
 * Checks the coroutine tasks and the waits that resume them. A task runs as soon as it is called,
 * up to its first unfinished wait; then a CompletionSource resumes it inside TrySetResult, or the
 * scene does so in a later step. Time passes only by stepping the scene, so the frame in which a
 * wait ends can be tested exactly. Other tests cover lifetimes: forgotten tasks, tasks bound to an
 * object, and coroutines that outlive their component or still wait at scene teardown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/async/Completion.h"
#include "engine/async/Lifetime.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/async/WhenAll.h"
#include "engine/core/Log.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

Task<int> Immediate(std::vector<int>& trace) {
  trace.push_back(1);
  co_return 5;
}

Task<void> Outer(std::vector<int>& trace, CompletionSource<int>& source) {
  trace.push_back(0);
  // Immediate has already finished when it is awaited, so its 5 enters the trace without a
  // suspension.
  const int a = co_await Immediate(trace);
  trace.push_back(a);
  const int b = co_await source.GetTask();
  trace.push_back(b);
}

// Frame index (1-based) at which a Delay of `ms` ends with the given frame delta.
int FrameWhenDelayEnds(engine::Scene& scene, std::int64_t ms, Micros delta) {
  bool done = false;
  // The lambda takes everything by parameter and captures nothing: it is a temporary that dies
  // with this statement, while parameters live on in the coroutine's frame.
  auto task = [](bool& flag, std::int64_t wait) -> Task<void> {
    co_await Delay(wait);
    flag = true;
  }(done, ms);
  // The step comes before the check, so the first possible answer is 1, and -1 means that 1,000
  // frames were not enough.
  for (int frame = 1; frame <= 1000; ++frame) {
    scene.Step(delta);
    if (done) return frame;
  }
  return -1;
}

struct Counted {
  static inline int alive = 0;
  Counted() { ++alive; }
  // Declaring this suppresses the implicit move, so a parameter moved into a coroutine frame is
  // counted too and matches its destructor.
  Counted(const Counted&) { ++alive; }
  ~Counted() { --alive; }
};

}  // namespace

class TaskTest : public SceneTest {};

TEST_F(TaskTest, StartsEagerlyAndContinuesSynchronouslyWhenSomethingFinishes) {
  std::vector<int> trace;
  CompletionSource<int> source;
  Task<void> task = Outer(trace, source);
  EXPECT_EQ(trace, (std::vector<int>{0, 1, 5})) << "ran to its first real suspension before returning";
  EXPECT_FALSE(task.IsCompleted());
  source.TrySetResult(9);
  EXPECT_EQ(trace, (std::vector<int>{0, 1, 5, 9})) << "resumed inside TrySetResult";
  EXPECT_TRUE(task.IsCompleted());
}

TEST_F(TaskTest, DelaysEndAtTheFirstFrameAtWhichTheirTimeHasPassed) {
  struct Case {
    std::int64_t ms;
    Micros delta;
    int frame;
  } cases[] = {
      {100, 16667, 6},  // 6 × 16.667 ms = 100.002 ms
      {100, 16000, 7},  // 96 ms after six frames, 112 ms after seven
      {100, 20000, 5},
      {0, 16667, 1},    // never in the frame it was awaited in
      {2000, 16667, 120},
      {10000, 16667, 600},      // 10,000.2 ms
      {60000, 20000000, 3},     // frames of 20 s
      {3600000, 16667, -1},     // an hour: not within 1,000 frames
  };
  for (const Case& c : cases) {
    // A new scene for each case, so that no time or wait is left over from the one before.
    engine::Scene local;
    EXPECT_EQ(FrameWhenDelayEnds(local, c.ms, c.delta), c.frame) << c.ms << " ms at " << c.delta << " us";
  }
}

TEST_F(TaskTest, WaitsDueInOneFrameResumeInTheOrderTheyWereAwaitedWhateverTheirWakeTimes) {
  std::vector<char> order;
  auto delay = [](std::vector<char>& out, char name, std::int64_t ms) -> Task<void> {
    co_await Delay(ms);
    out.push_back(name);
  };
  auto nextFrame = [](std::vector<char>& out) -> Task<void> {
    co_await NextFrame();
    out.push_back('n');
  };
  auto until = [](std::vector<char>& out) -> Task<void> {
    co_await WaitUntil([] { return true; });
    out.push_back('u');
  };
  Task<void> a = delay(order, 'a', 50);
  Task<void> u = until(order);
  Task<void> b = delay(order, 'b', 30);
  Task<void> far = delay(order, 'f', 20000);
  Task<void> n = nextFrame(order);
  Task<void> c = delay(order, 'c', 0);
  // One step of 60 ms makes all but the 20 s delay due. b resumes after a although its 30 ms were
  // over before a's 50 ms.
  scene.Step(60000);
  EXPECT_EQ(order, (std::vector<char>{'a', 'u', 'b', 'n', 'c'}));
  Frames(1);
  EXPECT_EQ(order.size(), 5u) << "the 20 s delay is not due";
}

TEST_F(TaskTest, AFinishedWaitAmongWaitingOnesIsNeverLookedAtAgain) {
  auto wait = [](int& done, std::int64_t ms) -> Task<void> {
    co_await Delay(ms);
    ++done;
  };
  int done = 0;
  Task<void> first = wait(done, 10000);
  // Ends at the first frame, between two waits of 10 s that were started before and after it.
  Task<void> quick = wait(done, 0);
  Task<void> last = wait(done, 10000);
  Frames(1);
  EXPECT_EQ(done, 1);
  Frames(30);  // two of three still wait: the finished one's place stays empty meanwhile
  EXPECT_EQ(done, 1);
  Frames(600);
  EXPECT_EQ(done, 3);
}

TEST_F(TaskTest, NothingScaledMovesAtTimeScaleZero) {
  bool done = false;
  auto task = [](bool& flag) -> Task<void> {
    co_await Delay(50);
    flag = true;
  }(done);
  scene.GetClock().SetTimeScale(0);
  Frames(600);
  EXPECT_FALSE(done);
  scene.GetClock().SetTimeScale(1);
  Frames(3);
  EXPECT_TRUE(done);
  // The call to Delay itself refuses a negative time, before anything awaits it.
  EXPECT_THROW(Delay(-1), ArgumentError);
}

TEST_F(TaskTest, WaitUntilTestsOncePerFrameAndWhenAllWaitsForEveryTask) {
  int polls = 0;
  bool open = false;
  auto waiting = [](int& count, bool& flag) -> Task<void> {
    co_await WaitUntil([&] { ++count; return flag; });
  }(polls, open);
  Frames(3);
  // Three frames give three tests, so the await itself does not call the predicate. The fourth
  // frame both tests it and resumes the task.
  EXPECT_EQ(polls, 3);
  open = true;
  Frames(1);
  EXPECT_TRUE(waiting.IsCompleted());
  EXPECT_EQ(polls, 4);

  CompletionSource<void> a, b;
  std::vector<Task<void>> both;
  both.push_back(a.GetTask());
  both.push_back(b.GetTask());
  Task<void> all = WhenAll(std::move(both));
  a.TrySetResult();
  EXPECT_FALSE(all.IsCompleted());
  b.TrySetResult();
  EXPECT_TRUE(all.IsCompleted());
}

TEST_F(TaskTest, ForgottenTasksLogTheirEscapingExceptionOnce) {
  LogCapture log;
  [] () -> Task<void> {
    co_await NextFrame();
    throw ArgumentError("kaput");
  }().Forget();
  // The coroutine is still suspended in NextFrame, so nothing has been thrown yet.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  Frames(2);
  EXPECT_EQ(log.Count(LogLevel::Error, "kaput"), 1);
}

TEST_F(TaskTest, ABoundTaskIsCancelledWhenItsObjectIsDestroyedWhileTheWorkGoesOn) {
  SceneObject& owner = scene.CreateObject("owner");
  auto keep = owner.shared_from_this();  // so the test may still name it after destruction
  CompletionSource<int> work;
  bool workEnded = false;
  auto inner = [](CompletionSource<int>& w, bool& ended) -> Task<int> {
    const int v = co_await w.GetTask();
    ended = true;
    co_return v;
  }(work, workEnded);
  // The owner's end cancels what those awaiting bound see, not the inner coroutine, which still
  // waits on work.
  Task<int> bound = BindToLifetime(std::move(inner), owner);
  bool cancelled = false;
  auto watcher = [](Task<int>& t, bool& flag) -> Task<void> {
    try {
      co_await t;
    } catch (const OperationCancelled&) {
      flag = true;
    }
  }(bound, cancelled);
  scene.Destroy(owner);
  Frames(1);
  EXPECT_TRUE(cancelled);
  // Comes after the cancellation on purpose: inner must still be suspended and able to resume.
  work.TrySetResult(3);
  EXPECT_TRUE(workEnded) << "the work itself runs on";
  // Binding to an object that is already gone gives a task that is already cancelled.
  Task<int> late = BindToLifetime(Task<int>::FromResult(1), owner);
  EXPECT_THROW(late.Result(), OperationCancelled);
}

TEST(TaskTeardown, TearingDownTheSceneFreesWaitingCoroutineFrames) {
  {
    // Forget leaves no Task object in the test, so it is the end of this scope, with the scene's
    // destruction, that has to free the frames.
    engine::Scene scene;
    for (int i = 0; i < 3; ++i)
      [](Counted) -> Task<void> { co_await Delay(100000); }(Counted{}).Forget();
    // The temporaries are gone by now; the three left are the copies held in the suspended frames.
    EXPECT_EQ(Counted::alive, 3);
  }
  EXPECT_EQ(Counted::alive, 0);
}

TEST_F(TaskTest, AMemberCoroutineKeepsItsComponentAliveButEngineStateThrows) {
  struct Walker : Component {
    bool reached = false;
    Task<void> Walk() {
      co_await Delay(100);
      // Touches only the component's own memory, which is still there; the next line needs the
      // object.
      reached = true;
      GetTransform().SetPosition({1, 0, 0});  // the object is gone by now: throws
    }
  };
  LogCapture log;
  SceneObject& o = scene.CreateObject("walker");
  Walker& w = o.AddComponent<Walker>();
  // Taken while the component exists, so the test can watch its memory without keeping it alive.
  std::weak_ptr<const void> life = w.WeakSelf();
  w.Walk().Forget();
  scene.Destroy(o);
  Frames(1);
  EXPECT_FALSE(life.expired()) << "the running coroutine keeps the component's memory";
  // These frames take the wait past its 100 ms. The exception then ends the coroutine, which lets
  // go of the component, and the forgotten task logs it.
  Frames(10);
  EXPECT_TRUE(life.expired());
  EXPECT_EQ(log.Count(LogLevel::Error, "destroyed"), 1);
}
