/*
 * Builds the complete draw list of the demo shop for one frame, meshes first and overlay after.
 * Small helpers each append their part of the room to the list passed in, nearly all of it through
 * one function that fills a mesh item. Nothing is kept between calls: time moves only the
 * character and its load, the money and statistics text come from the state, and the screen size
 * places only the button.
 */
#include "app/demo/DemoScene.h"

#include <array>
#include <cmath>

namespace app::demo {
namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

// Callers pass the centre of the shape and its full size, so something standing on the floor has a
// y of half its height: the walls are 3 high and centred at 1.5.
void Add(DrawList& frame, PrimitiveShape shape, Vector3 position, Vector3 scale, Color color,
         Quaternion rotation = Quaternion::Identity()) {
  MeshItem mesh;
  mesh.shape = shape;
  mesh.position = position;
  mesh.scale = scale;
  mesh.color = color;
  mesh.rotation = rotation;
  frame.meshes.push_back(mesh);
}

void Box(DrawList& f, Vector3 p, Vector3 s, Color c, Quaternion r = Quaternion::Identity()) {
  Add(f, PrimitiveShape::Box, p, s, c, r);
}

// The printer takes the first three covers by plain index, so the array must keep at least three;
// the shelves wrap around its size.
constexpr std::array<Color, 6> kCovers = {Color{0.86f, 0.25f, 0.22f}, Color{0.22f, 0.45f, 0.85f},
                                          Color{0.25f, 0.7f, 0.35f},  Color{0.95f, 0.75f, 0.2f},
                                          Color{0.6f, 0.3f, 0.75f},   Color{0.15f, 0.65f, 0.7f}};
constexpr Color kBlankBook{0.96f, 0.95f, 0.9f};

void Room(DrawList& f) {
  // Two wood tones in 2 m squares read as a floor at any zoom and show the perspective.
  for (int ix = -4; ix < 4; ++ix) {
    for (int iz = -3; iz < 6; ++iz) {
      // In C++ the remainder of a negative odd sum is -1, as for -4 + -3, so the test compares
      // with 0 and not with 1 to keep the chequered pattern across the origin.
      const Color wood = (ix + iz) % 2 == 0 ? Color{0.80f, 0.64f, 0.46f} : Color{0.74f, 0.58f, 0.41f};
      // The added 1 moves from a square's corner to its centre: ix = -4 is centred at x = -7 and
      // covers -8 to -6. The whole floor spans x from -8 to 8 and z from -6 to 12.
      Add(f, PrimitiveShape::Plane, {ix * 2.0f + 1.0f, 0.0f, iz * 2.0f + 1.0f}, {2.0f, 0.0f, 2.0f}, wood);
    }
  }
  const Color wall{0.93f, 0.89f, 0.80f}, sideWall{0.89f, 0.84f, 0.74f}, skirting{0.55f, 0.40f, 0.30f};
  // The inner face lies at z = 12, where the floor ends, and the width of 16.6 reaches the outer
  // faces of both side walls. The side towards the camera has no wall.
  Box(f, {0, 1.5f, 12.15f}, {16.6f, 3.0f, 0.3f}, wall);
  Box(f, {-8.15f, 1.5f, 3.0f}, {0.3f, 3.0f, 18.6f}, sideWall);
  Box(f, {8.15f, 1.5f, 3.0f}, {0.3f, 3.0f, 18.6f}, sideWall);
  Box(f, {0, 0.1f, 11.95f}, {16.0f, 0.2f, 0.1f}, skirting);
  Box(f, {0, 0.01f, -4.2f}, {3.0f, 0.02f, 1.2f}, {0.7f, 0.25f, 0.22f});  // the door mat
}

void BlankBookMachine(DrawList& f) {
  Box(f, {-5.0f, 0.75f, 9.0f}, {2.2f, 1.5f, 1.8f}, {0.36f, 0.52f, 0.72f});
  Box(f, {-5.0f, 1.7f, 9.0f}, {1.5f, 0.4f, 1.3f}, {0.26f, 0.37f, 0.52f});
  Box(f, {-5.0f, 0.35f, 7.5f}, {1.4f, 0.1f, 1.2f}, {0.55f, 0.57f, 0.6f});
  // The tray's top is at 0.40, which is where the lowest book begins (0.46 less half of 0.12).
  // Steps of 0.13 leave a gap of 0.01 between books.
  for (int i = 0; i < 4; ++i) Box(f, {-5.0f, 0.46f + i * 0.13f, 7.5f}, {0.7f, 0.12f, 0.9f}, kBlankBook);
}

void Printer(DrawList& f) {
  Box(f, {0.0f, 0.8f, 9.2f}, {2.6f, 1.6f, 1.8f}, {0.95f, 0.56f, 0.26f});
  // A cylinder's length runs along y, so the quarter turn about z lays this one across the
  // printer's width.
  Add(f, PrimitiveShape::Cylinder, {0.0f, 1.75f, 9.2f}, {0.45f, 2.4f, 0.45f}, {0.3f, 0.3f, 0.33f},
      Quaternion::Euler(0, 0, 90));
  Box(f, {0.0f, 0.35f, 7.7f}, {1.4f, 0.1f, 1.2f}, {0.55f, 0.57f, 0.6f});
  for (int i = 0; i < 3; ++i) Box(f, {0.0f, 0.46f + i * 0.13f, 7.7f}, {0.7f, 0.12f, 0.9f}, kCovers[i]);
}

void Shelf(DrawList& f, float z, int colourOffset) {
  const Color wood{0.56f, 0.37f, 0.23f};
  Box(f, {6.3f, 1.1f, z}, {0.6f, 2.2f, 2.6f}, wood);
  for (int row = 0; row < 3; ++row) {
    // Books stand at heights 0.3, 0.98 and 1.66; each board is centred 0.04 lower so that its top
    // meets them.
    const float y = 0.3f + row * 0.68f;
    Box(f, {5.85f, y - 0.04f, z}, {0.5f, 0.08f, 2.6f}, {0.48f, 0.31f, 0.19f});
    for (int i = 0; i < 6; ++i) {
      // Heights cycle through 0.42, 0.48 and 0.54. The tallest still fits the 0.60 between one
      // board and the underside of the next.
      const float height = 0.42f + 0.06f * static_cast<float>((i + row) % 3);
      // Adding the row shifts the colours by one per shelf row, and the offset makes two shelves
      // differ: i = 5, row = 2 and offset 3 give 10, which wraps to cover 4.
      Box(f, {5.9f, y + height * 0.5f, z - 1.0f + i * 0.36f}, {0.4f, height, 0.26f},
          kCovers[static_cast<std::size_t>(i + row + colourOffset) % kCovers.size()]);
    }
  }
}

void CashDesk(DrawList& f) {
  Box(f, {4.5f, 0.55f, 0.0f}, {2.8f, 1.1f, 1.1f}, {0.45f, 0.30f, 0.20f});
  Box(f, {4.5f, 1.13f, 0.0f}, {3.0f, 0.06f, 1.3f}, {0.82f, 0.68f, 0.5f});
  Box(f, {5.2f, 1.38f, 0.0f}, {0.6f, 0.44f, 0.5f}, {0.2f, 0.22f, 0.25f});
  const Color note{0.45f, 0.75f, 0.4f};
  for (int stack = 0; stack < 3; ++stack) {
    // The three stacks hold 3, 4 and 5 notes, lying on the floor beside the desk.
    for (int i = 0; i < 3 + stack; ++i) {
      // Notes turn by -4 and 4 degrees in alternation, which makes the stack look loosely piled.
      Box(f, {1.2f + stack * 0.6f, 0.03f + i * 0.06f, -0.5f}, {0.5f, 0.05f, 0.28f}, note,
          Quaternion::Euler(0, static_cast<float>((i % 2) * 8 - 4), 0));
    }
  }
}

// The position is the point on the floor between the feet, and the body is half as wide as it is
// high. At 0 degrees the figure faces +z.
void Person(DrawList& f, Vector3 feet, float height, Color shirt, float facingDegrees) {
  const float width = height * 0.5f;
  Add(f, PrimitiveShape::Capsule, feet + Vector3{0, height * 0.5f, 0}, {width, height, width}, shirt);
  // A visor shows which way the figure faces.
  const Quaternion facing = Quaternion::Euler(0, facingDegrees, 0);
  // The rotation is applied to the offset as well as to the box; otherwise the visor would turn in
  // place but stay on the +z side of the head.
  Box(f, feet + Vector3{0, height * 0.8f, 0} + facing * Vector3{0, 0, width * 0.42f}, {width * 0.6f, 0.1f, 0.12f},
      {0.15f, 0.15f, 0.2f}, facing);
}

void Decor(DrawList& f) {
  for (float x : {-7.2f, 7.2f}) {
    Add(f, PrimitiveShape::Cylinder, {x, 0.35f, 11.2f}, {0.7f, 0.7f, 0.7f}, {0.78f, 0.42f, 0.28f});
    // The sphere's lowest point is at 0.6 and the pot's top at 0.7, so the plant sits slightly
    // inside its pot.
    Add(f, PrimitiveShape::Sphere, {x, 1.2f, 11.2f}, {1.2f, 1.2f, 1.2f}, {0.3f, 0.62f, 0.32f});
  }
  // The upgrade zone and a locked area for sale: marks on the floor, seen through.
  Add(f, PrimitiveShape::Cylinder, {-4.5f, 0.02f, 1.0f}, {2.4f, 0.02f, 2.4f}, {0.35f, 0.85f, 0.45f, 0.6f});
  // This mark spans heights 0.01 to 0.02, clear of the floor planes at 0, because coinciding
  // surfaces would flicker.
  Box(f, {-4.5f, 0.015f, 4.6f}, {2.6f, 0.01f, 2.2f}, {1.0f, 1.0f, 1.0f, 0.45f});
}

}  // namespace

DrawList BuildDemoFrame(const DemoState& state, int width, int height) {
  DrawList f;
  const Vector3 eye{0.0f, 12.0f, -8.0f}, target{0.0f, 0.0f, 3.2f};
  f.camera.position = eye;
  // The view direction is (0, -12, 11.2), so the camera looks down into the room at a little under
  // 45 degrees.
  f.camera.rotation = Quaternion::LookRotation(target - eye);
  f.camera.verticalFovDegrees = 45.0f;

  Room(f);
  BlankBookMachine(f);
  Printer(f);
  Shelf(f, 7.6f, 0);
  Shelf(f, 4.2f, 3);
  CashDesk(f);
  Decor(f);

  // The character, with the blank books it carries stacked on its back.
  const float bob = 0.03f * std::sin(state.timeSeconds * 4.0f);
  const Vector3 player{-1.0f, 0.0f, 2.5f};
  const float playerFacing = 235.0f;  // half turned to the camera: the face and the load both show
  const Quaternion turn = Quaternion::Euler(0, playerFacing, 0);
  // The bob moves the figure up and down by 0.03 in a cycle of about 1.6 seconds.
  Person(f, player + Vector3{0, bob, 0}, 1.7f, {0.98f, 0.8f, 0.25f}, playerFacing);
  for (int i = 0; i < 5; ++i) {
    // The same bob and turn are applied to the books, so the load stays on the back, at negative
    // local z, if the character is moved or turned.
    Box(f, player + Vector3{0, 0.75f + bob + i * 0.13f, 0} + turn * Vector3{0, 0, -0.62f}, {0.6f, 0.12f, 0.45f},
        kBlankBook, turn);
  }
  Person(f, {4.6f, 0, 5.9f}, 1.6f, {0.62f, 0.4f, 0.8f}, 90);
  Person(f, {4.5f, 0, -1.2f}, 1.6f, {0.25f, 0.68f, 0.7f}, 180);
  Person(f, {3.6f, 0, -2.6f}, 1.55f, {0.9f, 0.45f, 0.5f}, 150);

  // Overlay: the money counter and the upgrade button.
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  f.overlay.push_back(OverlayRect{{16, 16, 200, 64}, {0.1f, 0.08f, 0.06f, 0.45f}, RectShape::Rounded, 32});
  // The circle is inset by 8 pixels from the left, top and bottom of the panel, which is 64 high.
  f.overlay.push_back(OverlayRect{{24, 24, 48, 48}, {0.98f, 0.8f, 0.2f}, RectShape::Circle});
  OverlayText money;
  money.position = {86, 23};
  money.text = std::to_string(state.money);
  money.text.insert(money.text.begin(), '$');
  money.sizePixels = 42;
  money.dropShadow = true;
  f.overlay.push_back(money);
  // The line starts at y = 92, below the money panel that ends at 80.
  if (!state.statsLine.empty()) {
    OverlayText stats;
    stats.position = {20, 92};
    stats.text = state.statsLine;
    stats.sizePixels = 20;
    stats.dropShadow = true;
    f.overlay.push_back(stats);
  }
  OverlayButton upgrade;
  upgrade.id = kUpgradeButtonId;
  // Measured from the bottom right corner, leaving 24 pixels to the right and 28 below: at 1280 x
  // 720 the button starts at (1044, 608). The demo's joystick tests presses against this
  // rectangle, so the button has to be in the list before that check.
  upgrade.rect = {w - 236, h - 112, 212, 84};
  upgrade.label = "Upgrade";
  upgrade.labelSizePixels = 30;
  f.overlay.push_back(upgrade);
  return f;
}

}  // namespace app::demo
