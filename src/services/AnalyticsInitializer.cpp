/*
 * Starts the analytics SDK at once except on iPhone, where OnStart passes this object as the
 * listener of the authorization request and the callbacks below do the starting.
 */
#include "services/AnalyticsInitializer.h"

#include "engine/input/Host.h"
#include "engine/sdk/AnalyticsSdk.h"

using namespace engine;

void AnalyticsInitializer::OnStart() {
  if (Host::OperatingSystem() != OperatingSystemKind::IPhone) {
    AnalyticsSdk::Initialize();
    return;
  }
  // On iPhone the outcome of the request starts the SDK.
  AnalyticsSdk::RequestTrackingAuthorization(*this);
}

void AnalyticsInitializer::OnNotDetermined() { AnalyticsSdk::Initialize(); }
void AnalyticsInitializer::OnRestricted() { AnalyticsSdk::Initialize(); }
void AnalyticsInitializer::OnDenied() { AnalyticsSdk::Initialize(); }
void AnalyticsInitializer::OnAuthorized() { AnalyticsSdk::Initialize(); }
