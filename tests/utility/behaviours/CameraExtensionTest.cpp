/*
 * Checks which collider a ray cast from the current input through a camera reports. The
 * constructor sets the stage: a camera at z = -10, a solid box at the origin and a trigger volume
 * off to one side at x = 3. A single table-driven test scripts one input frame per row, steps the
 * scene so that frame becomes the current input, then casts and inspects the hit record.
 */
#include "utility/CameraExtension.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/ScriptedInput.h"
#include "support/SceneFixture.h"

using engine::InputSnapshot;
using engine::Touch;
using engine::Vector2;
using engine::Vector3;

namespace {

class CameraExtensionTest : public SceneTest {
 protected:
  CameraExtensionTest() {
    engine::SceneObject& eye = scene.CreateObject("Camera");
    eye.GetTransform().SetPosition({0, 0, -10});  // looking along +Z at the origin
    camera = &eye.AddComponent<engine::Camera>();
    box = &scene.CreateObject("Box").AddComponent<engine::BoxCollider>();
    engine::SceneObject& zone = scene.CreateObject("Zone");
    zone.GetTransform().SetPosition({3, 0, 0});
    zone.AddComponent<engine::BoxCollider>().isTrigger = true;
  }

  Vector2 ScreenOf(Vector3 world) const {
    const Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }

  engine::Camera* camera = nullptr;
  engine::BoxCollider* box = nullptr;
};

TEST_F(CameraExtensionTest, CastsThroughTheFirstTouchOnlyAndReportsTheNearestHit) {
  // The ray through this pixel runs straight ahead from the camera, so it meets the box at x = 0,
  // y = 0.
  const Vector2 centre{640, 360};
  struct Case {
    const char* name;
    InputSnapshot input;
    // The box's near face is at z = -0.5, which is 9.5 units from the camera: a reach of 100 gets
    // there, a reach of 5 does not.
    float distance;
    bool hits;
  };
  const Case cases[] = {
      {"touch over the box", {{Touch{0, centre}}, {}, false}, 100, true},
      {"second touch elsewhere: touch 0 counts", {{Touch{0, centre}, Touch{1, {0, 0}}}, {}, false}, 100, true},
      {"box beyond the distance", {{Touch{0, centre}}, {}, false}, 5, false},
      {"touch over nothing", {{Touch{0, {0, 0}}}, {}, false}, 100, false},
      {"touch over a trigger volume", {{Touch{0, ScreenOf({3, 0, 0})}}, {}, false}, 100, false},
      {"mouse held over the box, no touch", {{}, centre, true}, 100, false},
      {"no input", {}, 100, false},
  };
  engine::ScriptedInput input(scene);
  for (const Case& c : cases) {
    input.Frame(c.input);
    Frames(1);
    // Filled with junk that already names the box, so the null check after a miss passes only if
    // the call clears the record itself.
    engine::PhysicsHit hit{{9, 9, 9}, {9, 9, 9}, 9, box};
    EXPECT_EQ(Vellicor::CameraExtension::RayFromInput(*camera, hit, c.distance), c.hits) << c.name;
    if (c.hits) {
      EXPECT_EQ(hit.collider, box) << c.name;
      EXPECT_EQ(hit.point, Vector3(0, 0, -0.5f)) << c.name;
      EXPECT_EQ(hit.normal, Vector3(0, 0, -1)) << c.name;
    } else {
      EXPECT_EQ(hit.collider, nullptr) << c.name << ": a miss leaves the empty record";
    }
  }
}

}  // namespace
