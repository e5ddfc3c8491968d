/*
 * Checks that cloning carries a MeshRenderer's shape, size, colour and visibility into the copy
 * while each copy gets a material of its own. A second test plants a negative size in a template
 * and follows it through Clone, then sends another through SetSize, expecting absolute values and
 * one logged error each time.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/RenderingComponents.h"
#include "support/FieldSetter.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kGreen{0, 1, 0, 0.5f};

class MeshRendererTest : public SceneTest {
 protected:
  // Clone refuses components of unregistered types, so this has to run before a test clones a
  // renderer.
  void SetUp() override { RegisterRenderingComponents(); }
};

TEST_F(MeshRendererTest, ClonesCopyTheFieldsAndEachOwnsItsMaterial) {
  SceneObject& book = scene.CreateTemplate("book");
  SceneObject& cover = scene.CreateObject("cover", &book.GetTransform());
  MeshRenderer& source = cover.AddComponent<MeshRenderer>();
  source.SetShape(PrimitiveShape::Cylinder);
  source.SetSize({0.5f, 0.1f, 0.7f});
  source.SetColor(kRed);
  source.SetVisible(false);

  SceneObject& first = scene.Clone(book);
  SceneObject& second = scene.Clone(book);
  MeshRenderer& a = *first.GetComponentInChildren<MeshRenderer>();
  MeshRenderer& b = *second.GetComponentInChildren<MeshRenderer>();
  EXPECT_EQ(a.Shape(), PrimitiveShape::Cylinder);
  EXPECT_EQ(a.Size(), Vector3(0.5f, 0.1f, 0.7f));
  EXPECT_FALSE(a.Visible());
  EXPECT_EQ(a.Material().color, kRed);

  a.SetColor(kBlue);
  // One clone changes through its setter and the other by a direct write to its material, so a
  // material shared by any two of the three renderers would fail a check below.
  b.Material().color = kGreen;
  EXPECT_EQ(a.Material().color, kBlue);
  EXPECT_EQ(b.Material().color, kGreen);
  EXPECT_EQ(source.Material().color, kRed) << "the template keeps its own colour";

  source.SetColor(kBlue);
  EXPECT_EQ(b.Material().color, kGreen) << "a later template change reaches no clone";
  EXPECT_EQ(scene.Clone(book).GetComponentInChildren<MeshRenderer>()->Material().color, kBlue);
}

TEST_F(MeshRendererTest, BadSizeInSceneDataIsLoggedWithObjectAndFieldAndMadeSane) {
  SceneObject& tmpl = scene.CreateTemplate("shelf");
  MeshRenderer& source = tmpl.AddComponent<MeshRenderer>();
  SetField(source, "size", Vector3(-1, 2, -3));  // as the scene file would

  // Capturing starts after the bad value is planted, so the single error counted below comes from
  // the clone.
  LogCapture log;
  MeshRenderer& copy = scene.Clone(source);
  EXPECT_EQ(copy.Size(), Vector3(1, 2, 3));
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "MeshRenderer on 'shelf': field 'size' is (-1, 2, -3)"), 1)
      << log.Lines().front().text;

  copy.SetSize({0, 0, -0.5f});
  EXPECT_EQ(copy.Size(), Vector3(0, 0, 0.5f));
  // The count runs on over the whole capture: 2 is the clone's error plus one for -0.5.
  EXPECT_EQ(log.Count(LogLevel::Error), 2) << "the setter refuses the same way; zero is allowed";
}

}  // namespace
