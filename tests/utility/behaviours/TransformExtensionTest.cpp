/*
 * Builds a small scene tree and checks that GetChildren returns the children in sibling order, and
 * an empty list for a leaf.
 */
#include "utility/TransformExtension.h"

#include <gtest/gtest.h>

#include "support/SceneFixture.h"

namespace {

using TransformExtensionTest = SceneTest;

TEST_F(TransformExtensionTest, GetChildrenListsDirectChildrenInSiblingOrder) {
  engine::SceneObject& shelf = scene.CreateObject("Shelf");
  engine::Transform* parent = &shelf.GetTransform();
  engine::Transform* a = &scene.CreateObject("A", parent).GetTransform();
  engine::Transform* b = &scene.CreateObject("B", parent).GetTransform();
  engine::Transform* c = &scene.CreateObject("C", parent).GetTransform();
  // Sits below b, so a search that descended the whole hierarchy would put a fourth entry into
  // parent's list.
  engine::Transform* grandchild = &scene.CreateObject("B1", b).GetTransform();

  EXPECT_EQ(Vellicor::TransformExtension::GetChildren(*parent), (std::vector<engine::Transform*>{a, b, c}));
  EXPECT_TRUE(Vellicor::TransformExtension::GetChildren(*grandchild).empty());
}

}  // namespace
