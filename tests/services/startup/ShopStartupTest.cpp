// The shop scene file as the game ships it, with its real SDK start-up behaviours (the game's own
// tests load it with stand-ins under the same names): the social SDK is set up once and activated
// when its initialisation completes, and analytics starts exactly once, before the first frame.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Host.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/SocialSdk.h"
#include "engine/serialization/EngineComponents.h"
#include "engine/serialization/SceneLoader.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/TempFolder.h"
#include "game/GameComponents.h"
#include "services/ServicesComponents.h"
#include "services/SocialSdkController.h"
#include "support/SceneFixture.h"
#include "utility/UtilityComponents.h"

using namespace engine;

namespace {

const std::string kShopFile = std::string(BOOKSHOP_SOURCE_DIR) + "/assets/scenes/shop.json";

class ShopStartupTest : public SceneTest {
 protected:
  engine::testing::TempFolder folder;
  std::optional<PersistentStore> store;
  LogCapture log;

  void SetUp() override {
    RegisterEngineComponents();
    RegisterUtilityComponents();
    RegisterGameComponents();
    RegisterServicesComponents();
    Host::SetOperatingSystem(OperatingSystemKind::Android);
    SocialSdk::ResetForTests();
    AnalyticsSdk::ResetForTests();
    store.emplace(PersistentStore::Open(folder.Path()));
    Prefs::Use(&*store);
  }
  void TearDown() override {
    Prefs::Use(nullptr);
    Host::SetOperatingSystem(OperatingSystemKind::Linux);
    SocialSdk::ResetForTests();
    AnalyticsSdk::ResetForTests();
  }
  void Frame() {
    SocialSdk::Pump();  // as the host does at the start of every frame
    scene.Step(Scene::kHeadlessFrameDelta);
  }
  /// The info lines of the SDK start-up, in order.
  std::vector<std::string> SdkLines() const {
    std::vector<std::string> lines;
    for (const std::string& text : log.Texts(LogLevel::Info))
      if (text == "Call Setup" || text == "InitCallback" || text.find("SocialSdkController") != std::string::npos ||
          text.find("social SDK") != std::string::npos)
        lines.push_back(text);
    return lines;
  }
};

TEST_F(ShopStartupTest, TheShippedShopStartsTheSocialSdkOnceAndAnalyticsExactlyOnce) {
  SceneLoader::LoadFile(scene, kShopFile);
  EXPECT_EQ(AnalyticsSdk::InitializeCalls(), 0) << "nothing starts before the first frame";
  EXPECT_TRUE(SdkLines().empty());

  Frame();
  EXPECT_EQ(AnalyticsSdk::InitializeCalls(), 1);
  EXPECT_EQ(AnalyticsSdk::TrackingRequests(), 0) << "off iPhone no consent is asked for";
  EXPECT_EQ(SdkLines(), (std::vector<std::string>{"Call Setup", "SocialSdkController created"}));
  EXPECT_EQ(SocialSdk::InitializeRequests(), 1);
  EXPECT_EQ(SocialSdk::ActivationCount(), 0) << "the initialisation completes at the next frame";

  Frame();
  EXPECT_EQ(SdkLines(), (std::vector<std::string>{"Call Setup", "SocialSdkController created", "InitCallback"}));
  EXPECT_EQ(SocialSdk::ActivationCount(), 1);

  // The shop runs on through its loading screen: nothing starts a second time.
  for (int frame = 0; frame < 5 * 60; ++frame) Frame();
  EXPECT_EQ(SdkLines().size(), 3u);
  EXPECT_EQ(AnalyticsSdk::InitializeCalls(), 1);
  EXPECT_EQ(SocialSdk::InitializeRequests(), 1);
  EXPECT_EQ(SocialSdk::ActivationCount(), 1);
  EXPECT_EQ(scene.FindAll<SocialSdkController>().size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
