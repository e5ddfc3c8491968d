#pragma once
// Start-up of the game-analytics SDK, so that the design events of the purchase areas and the
// upgrade window reach it (the SDK drops events sent before it is initialised). On iPhone the SDK
// starts from the answer to the tracking-authorization request, whatever the answer is.
#include "engine/scene/Scene.h"
#include "engine/sdk/TrackingListener.h"

class AnalyticsInitializer final : public engine::Component, public engine::TrackingListener {
 public:
  void OnStart() override;

  void OnNotDetermined() override;
  void OnRestricted() override;
  void OnDenied() override;
  void OnAuthorized() override;
};
