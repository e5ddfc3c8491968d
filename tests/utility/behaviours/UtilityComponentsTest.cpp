/*
 * Checks that registration makes the utility behaviours available by name and that cloning a scene
 * object carries their settings over. Both tests register first, and the registry is a shared
 * instance, so registration has to tolerate being repeated within one process.
 */
#include "utility/UtilityComponents.h"

#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.h"
#include "support/SceneFixture.h"
#include "utility/LockPosition.h"
#include "utility/SimpleAnimator.h"

namespace {

using UtilityComponentsTest = SceneTest;

TEST_F(UtilityComponentsTest, EveryBehaviourIsRegisteredUnderItsClassName) {
  RegisterUtilityComponents();
  const engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
  // The lookup is by exact string, so renaming a behaviour means changing its entry here too.
  for (const char* name : {"TouchHandler", "UiTextView", "WorldTextView", "InputFieldView", "InputFieldPresentation",
                           "SimpleAnimator", "FadeInImageColor", "LockPosition"}) {
    const engine::ComponentType* type = registry.Find(name);
    ASSERT_NE(type, nullptr) << name;
    // An entry without a factory could be found but not instantiated.
    EXPECT_TRUE(type->make) << name;
  }
}

TEST_F(UtilityComponentsTest, CloneCopiesTheSceneDataOfTheBehaviours) {
  RegisterUtilityComponents();
  engine::SceneObject& source = scene.CreateTemplate("Sign");
  // The values set below are meant to differ from one another, so that a field copied from the
  // wrong source shows up in the comparison.
  auto& animator = source.AddComponent<SimpleAnimator>();
  animator.mode = SimpleAnimator::Mode::Rotate;
  animator.time = 3;
  animator.enableMovePos = true;
  animator.localMove = true;
  animator.rotateTo = {1, 2, 3};
  animator.moveToLocal = {4, 5, 6};
  animator.rotate360norm = {7, 8, 9};
  animator.rotate360speed = 10;
  source.AddComponent<Vellicor::LockPosition>().local = true;

  engine::SceneObject& copy = scene.Clone(source);
  const auto* cloned = copy.GetComponent<SimpleAnimator>();
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->mode, SimpleAnimator::Mode::Rotate);
  EXPECT_EQ(cloned->time, 3.0f);
  EXPECT_TRUE(cloned->enableMovePos);
  EXPECT_TRUE(cloned->localMove);
  EXPECT_EQ(cloned->rotateTo, engine::Vector3(1, 2, 3));
  EXPECT_EQ(cloned->moveToLocal, engine::Vector3(4, 5, 6));
  EXPECT_EQ(cloned->rotate360norm, engine::Vector3(7, 8, 9));
  EXPECT_EQ(cloned->rotate360speed, 10.0f);
  // A second component of another type shows that the clone is not limited to the first one.
  EXPECT_TRUE(copy.GetComponent<Vellicor::LockPosition>()->local);
}

}  // namespace
