/*
 * Checks the binding of a task to a component's lifetime: the awaiting side gets the task's own
 * outcome if the work ends first, and a cancellation if the component's object is destroyed first.
 * The Observe coroutines await the bound task and turn what they see into a string, which the
 * tests read between steps. Completion sources end the work at a chosen moment, while the delay
 * and next-frame tasks depend on stepped frames.
 */
#include "utility/TaskLifetimeExtension.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/async/Completion.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "support/SceneFixture.h"

using TaskLifetimeExtension::AddTo;

namespace {

// Has no behaviour; it only provides a component whose object can be destroyed.
class Owner final : public engine::Component {};

/// Awaits `bound` and writes what the awaiting code saw.
engine::Task<void> Observe(engine::Task<int> bound, std::string& outcome) {
  try {
    const int value = co_await bound;
    outcome = "value " + std::to_string(value);
  } catch (const engine::OperationCancelled&) {
    outcome = "cancelled";
  } catch (const std::exception& e) {
    outcome = std::string("failed: ") + e.what();
  }
}

// Catches cancellation alone, so with any other failure the outcome keeps its earlier text.
engine::Task<void> ObserveVoid(engine::Task<void> bound, std::string& outcome) {
  try {
    co_await bound;
    outcome = "done";
  } catch (const engine::OperationCancelled&) {
    outcome = "cancelled";
  }
}

// The delay outlasts the first frame of the destruction test but ends within the ten that follow.
// The flag is held by reference, so the caller's variable must outlive the coroutine.
engine::Task<int> SlowWork(bool& finished) {
  co_await engine::Delay(100);
  finished = true;
  co_return 7;
}

class TaskLifetimeExtensionTest : public SceneTest {
 protected:
  engine::SceneObject& object = scene.CreateObject("Customer");
  Owner& owner = object.AddComponent<Owner>();
  // Keeps the component's memory for the checks made after its object is gone.
  std::shared_ptr<engine::Component> keep = owner.shared_from_this();
};

TEST_F(TaskLifetimeExtensionTest, WorkThatEndsFirstPassesItsResultOrFailureOn) {
  engine::CompletionSource<int> succeeds, fails;
  std::string first, second;
  Observe(AddTo(succeeds.GetTask(), owner), first).Forget();
  Observe(AddTo(fails.GetTask(), owner), second).Forget();
  // Both sources are still pending, so neither observer has got past its await.
  EXPECT_EQ(first, "");
  // No frame is stepped between this and the checks: completing the source resumes the observer at
  // once.
  succeeds.TrySetResult(42);
  fails.TrySetException(std::make_exception_ptr(std::runtime_error("shelf gone")));
  EXPECT_EQ(first, "value 42");
  EXPECT_EQ(second, "failed: shelf gone");

  // Work that has already finished yields a finished task, with no frame needed to read its
  // result.
  engine::Task<int> finished = AddTo(engine::Task<int>::FromResult(5), owner);
  ASSERT_TRUE(finished.IsCompleted());
  EXPECT_EQ(finished.Result(), 5);
}

TEST_F(TaskLifetimeExtensionTest, DestructionCancelsTheAwaitingSideWhileTheWorkGoesOn) {
  engine::LogCapture log;
  bool finished = false;
  std::string outcome;
  Observe(AddTo(SlowWork(finished), owner), outcome).Forget();
  scene.Destroy(object);
  // One frame is enough for the cancellation to arrive, yet too short for the delay to end.
  Frames(1);
  EXPECT_EQ(outcome, "cancelled");
  EXPECT_FALSE(finished);
  Frames(10);
  EXPECT_TRUE(finished) << "the work is not stopped";
  // The late result, 7, must not overwrite what the awaiting side has already been told.
  EXPECT_EQ(outcome, "cancelled");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TaskLifetimeExtensionTest, AlreadyDestroyedObjectGivesACancelledTaskInEveryForm) {
  scene.Destroy(object);
  Frames(1);
  std::string fromFinished, fromRunning, fromFrame;
  // This source is never completed, so the cancellation seen for it can only come from the
  // destroyed object.
  engine::CompletionSource<int> running;
  // Destruction wins even over a task that already holds a value. No frame follows these calls, so
  // the cancellation has to be immediate.
  Observe(AddTo(engine::Task<int>::FromResult(1), owner), fromFinished).Forget();
  Observe(AddTo(running.GetTask(), owner), fromRunning).Forget();
  ObserveVoid(AddTo(engine::NextFrame(), owner), fromFrame).Forget();
  EXPECT_EQ(fromFinished, "cancelled");
  EXPECT_EQ(fromRunning, "cancelled");
  EXPECT_EQ(fromFrame, "cancelled");
}

TEST_F(TaskLifetimeExtensionTest, NextFrameWaitFinishesInTheNextFrame) {
  std::string outcome;
  ObserveVoid(AddTo(engine::NextFrame(), owner), outcome).Forget();
  EXPECT_EQ(outcome, "");
  Frames(1);
  EXPECT_EQ(outcome, "done");
}

}  // namespace
