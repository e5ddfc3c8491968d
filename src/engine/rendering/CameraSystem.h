#pragma once
// CameraSystem: chooses, every frame (step 7, after the tweens), the virtual camera that
// drives the main camera (Camera::Main) and blends between choices.
//
// The choice: among the created virtual cameras whose object is active, the one of highest
// priority; among equal priorities the one that reached its priority last — that is, the one
// most recently created, activated or given a new priority (VirtualCamera::PriorityStamp). So a
// camera raised to 15 while another already stands at 15 takes the view, and lowering it gives
// the view back to the best of the rest.
//
// The blend: when the choice changes from one camera to another, the main camera moves over
// BlendSeconds() (default 0.5 s, ease in-out) from the pose it had in that frame to the new
// camera's live pose (position lerped, rotation slerped, field of view lerped). The blend runs
// on scaled game time, so it stands still while the game is paused, like everything else in the
// shop. A change during a blend starts a new one from where the view stands. The first choice
// (or the first after a time with no candidate at all) cuts without a blend, and while there is
// no candidate or no main camera nothing is driven.
//
// Created by the first virtual camera's creation; one per scene.
#include <vector>

#include "engine/core/Time.h"
#include "engine/rendering/CameraPose.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Scene;
class VirtualCamera;

class CameraSystem final : public SceneSystem {
 public:
  static constexpr Micros kDefaultBlend = 500000;

  explicit CameraSystem(Scene& scene) : scene_(scene) {}

  /// The virtual camera chosen in the last camera step, or nullptr.
  VirtualCamera* Live() const { return live_.TryGet(); }
  /// True while the main camera is between two virtual cameras.
  bool IsBlending() const { return blending_; }
  float BlendSeconds() const { return MicrosToSeconds(blend_); }
  /// Length of later blends; 0 cuts. ArgumentError for a negative or non-finite length.
  void SetBlendSeconds(float seconds);

  /// Called by VirtualCamera at its creation; the system forgets it once destroyed.
  void Add(VirtualCamera& camera);

  void OnCameras() override;
  void OnTeardown() override;

 private:
  VirtualCamera* Choose();

  Scene& scene_;
  std::vector<Ref<VirtualCamera>> cameras_;
  Ref<VirtualCamera> live_;
  Micros blend_ = kDefaultBlend;
  bool blending_ = false;
  CameraPose from_;
  Micros elapsed_ = 0;
  Micros blendLength_ = 0;  // of the blend under way (SetBlendSeconds does not change it)
};

}  // namespace engine
