#pragma once
// Start-up of the social-network SDK, and the pause of the game while the SDK's own screen hides
// it: the global time scale is 0 while hidden and 1 when the game is shown again. Every delay,
// timer, fixed step and movement of the shop runs on scaled time, so the shop stands still.
#include "engine/scene/Scene.h"

/// Owns the SDK's start-up and receives its two callbacks. One lives for the whole process.
class SocialSdkController final : public engine::Component {
 public:
  /// The current controller (the one created last); empty at start.
  static inline engine::Ref<SocialSdkController> Instance;

  /// Makes a controller when none is alive (on an object of its own, kept across scene loads),
  /// then reports an app activation when the SDK is initialised, or asks it to initialise.
  static void Setup();

  void OnCreate() override;

 private:
  void InitCallback();
  /// Sets the time scale outright; it needs no controller, so it outlives the one that set it up.
  static void OnHideGame(bool isGameShown);
};

/// Placed in the scene: calls SocialSdkController::Setup before its first frame.
class SocialSdkInitializer final : public engine::Component {
 public:
  void OnStart() override;
};
