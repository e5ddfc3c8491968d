#pragma once
// Camera: the view the front end renders, a perspective camera posed by its object's world
// position and rotation (forward = rotation × +Z, up = rotation × +Y; scale is ignored).
//
// Screen convention, shared with the UI: points are in pixels of the viewport, origin at the
// top-left corner, x to the right, y downwards; the centre of a 1280 × 720 viewport is (640, 360).
//
// Scene data: fieldOfView (vertical, degrees, default 60), near (0.3) and far (1000) clip
// distances, main (flag). Bad values are logged at creation and in the setters, naming the
// object and the field, and replaced: a field of view outside (0, 180) by 60, a near distance
// that is not positive by 0.3, a far distance not beyond near by near + 1000.
// While a virtual camera drives it (CameraSystem), the main camera's pose and field of view
// are overwritten every frame.
#include "engine/core/Math.h"
#include "engine/rendering/Ray.h"
#include "engine/scene/Component.h"

namespace engine {

class Scene;

class Camera final : public Component {
 public:
  static constexpr float kDefaultFieldOfView = 60.0f;
  static constexpr float kDefaultNear = 0.3f;
  static constexpr float kDefaultFar = 1000.0f;
  static constexpr int kDefaultViewportWidth = 1280;
  static constexpr int kDefaultViewportHeight = 720;

  /// The main camera of the current scene: the first active camera flagged main, else the
  /// first active camera (scene order); nullptr when there is none or no scene runs. Valid until
  /// that camera's object is destroyed or deactivated; ask again rather than keeping it.
  static Camera* Main();
  /// The same, in `scene`.
  static Camera* Main(const Scene& scene);

  float FieldOfView() const { return fieldOfView_; }
  /// Vertical field of view in degrees; bad values are logged and replaced (see above).
  void SetFieldOfView(float degrees);
  float NearClip() const { return near_; }
  float FarClip() const { return far_; }
  /// Clip distances in world units along forward; bad values are logged and replaced.
  void SetClipPlanes(float nearClip, float farClip);
  bool IsFlaggedMain() const { return main_; }
  void SetFlaggedMain(bool main) { main_ = main; }

  int ViewportWidth() const { return width_; }
  int ViewportHeight() const { return height_; }
  /// The front end sets the drawable size in pixels on every resize. ArgumentError (naming the
  /// object) for a size below 1 × 1: skip the call while the window is minimised.
  void SetViewportSize(int width, int height);

  /// x and y: the pixel the world point shows at; z: its distance in front of the camera along
  /// forward. Only a point with z > 0 is in front of the camera; for z <= 0 x and y are not a
  /// place on screen (they stay finite). Reads the camera's current pose.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  /// The ray from the near clip plane through the screen point (x, y in pixels; z ignored);
  /// the centre of the viewport gives the ray along forward.
  Ray ScreenPointToRay(Vector3 screen) const;

  void OnCreate() override;
  void OnDestroy() override;

  template <class V>
  void Fields(V& v) {
    v("fieldOfView", fieldOfView_);
    v("near", near_);
    v("far", far_);
    v("main", main_);
  }

 private:
  /// Pixels per unit of (camera-space x or y ÷ depth).
  float FocalLength() const;

  float fieldOfView_ = kDefaultFieldOfView;
  float near_ = kDefaultNear;
  float far_ = kDefaultFar;
  bool main_ = false;
  int width_ = kDefaultViewportWidth;
  int height_ = kDefaultViewportHeight;
};

}  // namespace engine
