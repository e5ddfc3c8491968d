/*
 * Tests the static SocialSdk, whose Initialize queues a request that a later Pump completes. The
 * callbacks write to local variables, which show when and how often they ran. The overlay test
 * checks that the second callback follows real changes of visibility.
 */
#include "engine/sdk/SocialSdk.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

class SocialSdkTest : public ::testing::Test {
 protected:
  void SetUp() override { SocialSdk::ResetForTests(); }
  void TearDown() override { SocialSdk::ResetForTests(); }
};

TEST_F(SocialSdkTest, InitialisationCompletesAtTheNextPumpAndCallsBackOnce) {
  int completions = 0;
  SocialSdk::Initialize([&] { ++completions; }, [](bool) {});
  EXPECT_FALSE(SocialSdk::IsInitialized());
  EXPECT_EQ(completions, 0);

  SocialSdk::Pump();
  EXPECT_TRUE(SocialSdk::IsInitialized());
  EXPECT_EQ(completions, 1);
  SocialSdk::Pump();
  EXPECT_EQ(completions, 1);
}

TEST_F(SocialSdkTest, FailedInitialisationStillCallsBackButLeavesTheSdkUninitialised) {
  SocialSdk::SetInitializationFails(true);
  // Starts as true, so finding false afterwards proves that the callback ran as well as what it
  // saw.
  bool initialisedInCallback = true;
  SocialSdk::Initialize([&] { initialisedInCallback = SocialSdk::IsInitialized(); }, [](bool) {});
  SocialSdk::Pump();
  EXPECT_FALSE(initialisedInCallback);
  EXPECT_FALSE(SocialSdk::IsInitialized());
}

TEST_F(SocialSdkTest, RequestMadeInsideACompletionWaitsForTheFollowingPump) {
  std::vector<int> order;
  SocialSdk::Initialize(
      [&] {
        order.push_back(1);
        // This request is made while Pump is running completions. The same Pump must leave it
        // alone, so the order is {1} first and {1, 2} after another Pump.
        SocialSdk::Initialize([&] { order.push_back(2); }, [](bool) {});
      },
      [](bool) {});
  SocialSdk::Pump();
  EXPECT_EQ(order, std::vector<int>{1});
  SocialSdk::Pump();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(SocialSdkTest, ShowingAndHidingItsScreenCallsTheHideOrShowCallbackFalseThenTrue) {
  std::vector<bool> shown;
  SocialSdk::Initialize([] {}, [&](bool isGameShown) { shown.push_back(isGameShown); });
  SocialSdk::Pump();

  SocialSdk::ShowOverlay();
  EXPECT_TRUE(SocialSdk::IsOverlayShown());
  SocialSdk::ShowOverlay();  // already shown: no second call
  SocialSdk::HideOverlay();
  EXPECT_FALSE(SocialSdk::IsOverlayShown());
  SocialSdk::HideOverlay();
  // The value tells whether the game is visible, the opposite of the overlay: showing gives false,
  // hiding gives true. The repeated Show and Hide calls add nothing.
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace engine
