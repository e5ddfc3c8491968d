/*
 * Checks that a component pins an object to a captured position, either in world space or relative
 * to its parent. LockedChild places the child, adds the lock and steps one frame so the capture
 * happens; each test then disturbs a transform or the lock's settings and steps again, since the
 * position is written back during a frame.
 */
#include "utility/LockPosition.h"

#include <gtest/gtest.h>

#include "support/SceneFixture.h"

using engine::Vector3;

namespace {

class LockPositionTest : public SceneTest {
 protected:
  /// A child at local (1, 2, 3) under a parent at (10, 0, 0), locked in `local` space.
  Vellicor::LockPosition& LockedChild(bool local) {
    child.GetTransform().SetLocalPosition({1, 2, 3});
    auto& lock = child.AddComponent<Vellicor::LockPosition>();
    lock.local = local;
    Frames(1);  // captures before the first frame
    return lock;
  }

  // Must stay declared above child: members are initialised in declaration order, and child's
  // initialiser takes this object's transform.
  engine::SceneObject& parent = [this]() -> engine::SceneObject& {
    engine::SceneObject& o = scene.CreateObject("Cart");
    o.GetTransform().SetPosition({10, 0, 0});
    return o;
  }();
  engine::SceneObject& child = scene.CreateObject("Sign", &parent.GetTransform());
};

TEST_F(LockPositionTest, WorldLockKeepsTheStartingWorldPositionUnderAMovingParent) {
  LockedChild(false);
  parent.GetTransform().SetPosition({20, 5, 0});
  Frames(1);
  // The capture was 10 + 1 = 11 on x. Without the lock the child would have followed its parent to
  // (21, 7, 3).
  EXPECT_EQ(child.GetTransform().Position(), Vector3(11, 2, 3));
}

TEST_F(LockPositionTest, LocalLockKeepsTheOffsetFromAMovingParent) {
  LockedChild(true);
  parent.GetTransform().SetPosition({20, 5, 0});
  child.GetTransform().SetLocalPosition({0, 0, 0});
  Frames(1);
  EXPECT_EQ(child.GetTransform().LocalPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(child.GetTransform().Position(), Vector3(21, 7, 3));
}

TEST_F(LockPositionTest, SwitchingSpaceAfterTheCaptureWritesTheCapturedVectorThereAndCaptureRepins) {
  Vellicor::LockPosition& lock = LockedChild(false);  // captured world (11, 2, 3)
  lock.local = true;
  Frames(1);
  // The captured numbers are reused without conversion, so the old world x of 11 becomes a local
  // offset of 11.
  EXPECT_EQ(child.GetTransform().LocalPosition(), Vector3(11, 2, 3));

  child.GetTransform().SetLocalPosition({4, 4, 4});
  // Without a new capture the next frame would put the child back at (11, 2, 3).
  lock.Capture();
  Frames(1);
  EXPECT_EQ(child.GetTransform().LocalPosition(), Vector3(4, 4, 4));
}

}  // namespace
