/*
 * Ties a text element to a point in the scene and checks, after a frame, that it sits where the
 * camera projects that point. The anchor updates during the frame, so a moved target shows only
 * after the next one.
 */
#include <gtest/gtest.h>

#include "engine/rendering/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldAnchor.h"
#include "support/SceneFixture.h"

using namespace engine;

TEST_F(SceneTest, AWorldAnchorKeepsItsElementOverAScenePoint) {
  Camera& camera = scene.CreateObject("camera").AddComponent<Camera>();
  SceneObject& area = scene.CreateObject("area");
  area.GetTransform().SetPosition({0, 0, 10});
  SceneObject& hud = scene.CreateObject("hud");
  hud.AddComponent<Canvas>();
  SceneObject& price = scene.CreateObject("price", &hud.GetTransform());
  price.AddComponent<Text>();
  WorldAnchor& anchor = price.AddComponent<WorldAnchor>();
  anchor.target = Ref<Transform>(area.GetTransform());
  Frames(1);
  const Vector3 expected = camera.WorldToScreenPoint({0, 0, 10});
  // Only x and y come from the projection; its third component is left out and z is 0.
  EXPECT_EQ(price.GetTransform().Position(), Vector3(expected.x, expected.y, 0));
  area.GetTransform().SetPosition({0, 0, -10});  // behind the camera: off screen
  Frames(1);
  // A point behind the camera could still project onto the screen, so the element is moved far off
  // to the left instead.
  EXPECT_LT(price.GetTransform().Position().x, -1000.0f);
}
