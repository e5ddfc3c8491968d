/*
 * Steps the social and analytics start-up behaviours frame by frame and checks how often and in
 * which order they call their SDKs. The SDK state is static, so it is reset around every test. A
 * social SDK request made while the scene steps is answered by the pump at the start of the next
 * frame, which is why the tests run two frames to see an initialisation through. The overlay tests
 * follow the time scale, which the SDK screen sets to 0 and hiding it sets back to 1.
 */
#include <gtest/gtest.h>

#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/core/Log.h"
#include "engine/input/Host.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/SocialSdk.h"
#include "services/AnalyticsInitializer.h"
#include "services/SocialSdkController.h"
#include "support/SceneFixture.h"

using namespace engine;

class ServicesStartupTest : public SceneTest {
 protected:
  LogCapture log;
  void SetUp() override {
    SocialSdk::ResetForTests();
    AnalyticsSdk::ResetForTests();
  }
  void TearDown() override {
    // The operating system is process-wide and some tests change it, so it is put back for
    // whatever runs next.
    Host::SetOperatingSystem(OperatingSystemKind::Linux);
    SocialSdk::ResetForTests();
    AnalyticsSdk::ResetForTests();
  }
  void Frame() {
    // The pump must come before the step. In the other order a request would be answered within
    // the frame that made it, and the checks between request and activation would fail.
    SocialSdk::Pump();  // as the host does at the start of every frame
    scene.Step(16667);
  }
};

TEST_F(ServicesStartupTest, FirstLaunchCreatesTheControllerInitialisesTheSdkAndActivatesTheApp) {
  scene.CreateObject("sdk").AddComponent<SocialSdkInitializer>();
  Frame();
  EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"Call Setup", "SocialSdkController created"}));
  ASSERT_TRUE(SocialSdkController::Instance.IsAlive());
  EXPECT_EQ(SocialSdkController::Instance->Object().Name(), "SocialSdkController");
  EXPECT_TRUE(SocialSdkController::Instance->Object().IsKeptAcrossLoads());
  EXPECT_EQ(SocialSdk::InitializeRequests(), 1);
  EXPECT_EQ(SocialSdk::ActivationCount(), 0);
  Frame();
  EXPECT_EQ(log.Texts(LogLevel::Info).back(), "InitCallback");
  EXPECT_EQ(SocialSdk::ActivationCount(), 1);
  // A second Setup with the SDK initialised activates at once and makes no second controller.
  SocialSdkController::Setup();
  EXPECT_EQ(SocialSdk::ActivationCount(), 2);
  EXPECT_EQ(scene.FindAll<SocialSdkController>().size(), 1u);
}

TEST_F(ServicesStartupTest, AFailedInitialisationIsAnInfoLineAndNothingMore) {
  SocialSdk::SetInitializationFails(true);
  scene.CreateObject("sdk").AddComponent<SocialSdkInitializer>();
  Frame();
  // The failure, like a success, is reported only by the pump of the second frame.
  Frame();
  EXPECT_EQ(log.Count(LogLevel::Info, "Failed to initialize"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(SocialSdk::ActivationCount(), 0);
}

TEST_F(ServicesStartupTest, TheSdkScreenPausesTheShopUntilItHidesAgain) {
  scene.CreateObject("sdk").AddComponent<SocialSdkInitializer>();
  Frame();
  Frame();
  bool done = false;
  // The flag is a parameter and not a capture: captures live in the lambda object, which is gone
  // after this statement, while parameters are kept in the coroutine's own frame. The task is held
  // in a variable declared after the flag, so it is destroyed first.
  auto wait = [](bool& flag) -> Task<void> {
    co_await Delay(100);
    flag = true;
  }(done);
  SocialSdk::ShowOverlay();
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  // Sixty frames are about one second. The ten frames after hiding, about 0.17 s, are enough to
  // finish the wait, so only the zero time scale can hold it back here.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_FALSE(done);
  SocialSdk::HideOverlay();
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_TRUE(done);
}

TEST_F(ServicesStartupTest, TheShopResumesWhenTheSdkScreenHidesAfterAHandPlacedControllerIsGone) {
  SceneObject& placed = scene.CreateObject("sdk");
  placed.AddComponent<SocialSdkController>();
  // The initialiser shares its object with a controller that is already there, and must use that
  // one instead of creating its own.
  placed.AddComponent<SocialSdkInitializer>();
  Frame();
  Frame();
  ASSERT_EQ(scene.FindAll<SocialSdkController>().size(), 1u) << "the placed controller is the one in use";
  SocialSdk::ShowOverlay();
  ASSERT_EQ(Time::TimeScale(), 0.0f);
  // The controller goes away while the time scale is 0, so resuming must not depend on it being
  // alive.
  scene.Destroy(placed);
  Frame();
  SocialSdk::HideOverlay();
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(ServicesStartupTest, AnalyticsStartsOnceBeforeTheFirstFrameOrFromAnyTrackingOutcomeOnIPhone) {
  struct Case {
    OperatingSystemKind system;
    TrackingOutcome outcome;
    int trackingRequests;
  } cases[] = {
      {OperatingSystemKind::Android, TrackingOutcome::Denied, 0},
      {OperatingSystemKind::Linux, TrackingOutcome::Denied, 0},
      {OperatingSystemKind::IPhone, TrackingOutcome::NotDetermined, 1},
      {OperatingSystemKind::IPhone, TrackingOutcome::Restricted, 1},
      {OperatingSystemKind::IPhone, TrackingOutcome::Denied, 1},
      {OperatingSystemKind::IPhone, TrackingOutcome::Authorized, 1},
  };
  for (const Case& c : cases) {
    // The index comes from the element's address, which works only because c is a reference into
    // the array; a copy would have an unrelated address.
    const int n = static_cast<int>(&c - cases);
    AnalyticsSdk::ResetForTests();
    Host::SetOperatingSystem(c.system);
    AnalyticsSdk::SetTrackingOutcome(c.outcome);
    // Objects from earlier cases stay in the scene. The counters were just reset, so a repeated
    // start by one of them would push the count above 1.
    scene.CreateObject("analytics").AddComponent<AnalyticsInitializer>();
    EXPECT_EQ(AnalyticsSdk::InitializeCalls(), 0) << "case " << n;
    Frame();
    EXPECT_EQ(AnalyticsSdk::InitializeCalls(), 1) << "case " << n << ": whatever the outcome, one start";
    EXPECT_EQ(AnalyticsSdk::TrackingRequests(), c.trackingRequests) << "case " << n;
    Frames(10);
    EXPECT_EQ(AnalyticsSdk::InitializeCalls(), 1) << "case " << n;
  }
}

TEST_F(ServicesStartupTest, ALateTrackingOutcomeStartsAnalyticsAgain) {
  Host::SetOperatingSystem(OperatingSystemKind::Android);
  AnalyticsInitializer& analytics = scene.CreateObject("analytics").AddComponent<AnalyticsInitializer>();
  Frame();
  // The frame before has already started analytics, so calling the handler by hand takes the count
  // from 1 to 2.
  analytics.OnAuthorized();
  EXPECT_EQ(AnalyticsSdk::InitializeCalls(), 2);
}
