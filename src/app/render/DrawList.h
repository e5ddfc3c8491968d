#pragma once
// One frame as the front end draws it: a 3D view of primitive meshes under one directional light,
// then a 2D overlay of UI items. Plain data, filled afresh for every frame by whoever owns the
// scene; the renderers read it during the call and keep nothing of it.
//
// World space is the engine's: +X right, +Y up, +Z forward, units in metres. Screen space is in
// pixels of the drawable area, origin top-left, +Y down.
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace app {

/// The engine's primitive shapes, in its order. Each fills the box of its mesh's `scale`, centred
/// on the mesh's position: a box is that box; a sphere the ellipsoid inscribed in it; a cylinder
/// stands along local Y with height scale.y and diameters scale.x and scale.z; a capsule likewise,
/// its rounded caps (of the larger horizontal radius) inside scale.y; a plane is the rectangle
/// scale.x × scale.z in local XZ facing +Y, seen from above only (scale.y unused).
enum class PrimitiveShape { Box, Cylinder, Sphere, Capsule, Plane };

struct CameraView {
  engine::Vector3 position;
  engine::Quaternion rotation;  ///< the camera looks along rotation * +Z, with rotation * +Y up
  float verticalFovDegrees = 60.0f;
  float nearPlane = 0.3f;  ///< metres, > 0
  float farPlane = 1000.0f;  ///< metres, > nearPlane
};

struct DirectionalLight {
  engine::Vector3 direction{-0.3f, -1.0f, 0.45f};  ///< the way the light travels; need not be unit length
  engine::Color color{1.0f, 0.96f, 0.9f};        ///< multiplies the direct light
  engine::Color skyAmbient{0.55f, 0.58f, 0.66f};     ///< light on surfaces facing up
  engine::Color groundAmbient{0.42f, 0.36f, 0.32f};  ///< light on surfaces facing down
  float shadowOpacity = 0.28f;  ///< darkness of the shadows laid on the ground; 0 draws none
};

struct MeshItem {
  PrimitiveShape shape = PrimitiveShape::Box;
  engine::Vector3 position;
  engine::Quaternion rotation;
  /// Extent of the shape's box in world units: the renderer's size times its object's scale.
  engine::Vector3 scale = engine::Vector3::One();
  engine::Color color = engine::Color::White();  ///< alpha below 1 draws blended, after the opaque meshes
  bool castsShadow = true;  ///< planes and blended meshes never cast one
};

/// A rectangle in screen pixels.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(engine::Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

enum class RectShape { Square, Rounded, Circle };

/// A filled rectangle, rounded rectangle or circle (the circle fills the rect's smaller side).
struct OverlayRect {
  ScreenRect rect;
  engine::Color color = engine::Color::White();
  RectShape shape = RectShape::Square;
  float cornerRadius = 8.0f;  ///< pixels, for RectShape::Rounded
};

enum class TextAlign { Left, Center, Right };

/// One line of text; `position` is the top of the line at its left edge, centre or right edge.
struct OverlayText {
  engine::Vector2 position;
  std::string text;  ///< UTF-8
  float sizePixels = 28.0f;
  engine::Color color = engine::Color::White();
  TextAlign align = TextAlign::Left;
  bool dropShadow = false;  ///< a dark copy two pixels down-right, for text over the 3D view
};

/// A push button; a press and a release inside it by the same pointer reports `id` as clicked.
/// One that is not interactable is drawn faded and takes no press: a press goes to what lies under it.
struct OverlayButton {
  int id = 0;
  bool interactable = true;
  ScreenRect rect;
  std::string label;
  engine::Color color{0.25f, 0.6f, 0.35f};
  engine::Color labelColor = engine::Color::White();
  float labelSizePixels = 26.0f;
  float cornerRadius = 12.0f;
};

/// The on-screen joystick: a ring around `center` and a knob drawn where the finger holds it.
struct OverlayJoystick {
  engine::Vector2 center;
  float radius = 90.0f;  ///< pixels
  engine::Vector2 knob;  ///< pixels; the caller keeps it within `radius` of `center`
};

/// Overlay items draw in list order, later ones on top.
using OverlayItem = std::variant<OverlayRect, OverlayText, OverlayButton, OverlayJoystick>;

struct DrawList {
  CameraView camera;
  DirectionalLight light;
  engine::Color clearColor{0.80f, 0.74f, 0.66f};  ///< behind everything: a warm wall tone
  float groundHeight = 0.0f;  ///< world Y of the floor that receives the shadows
  std::vector<MeshItem> meshes;
  std::vector<OverlayItem> overlay;
};

}  // namespace app
