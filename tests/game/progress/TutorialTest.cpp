/*
 * Plays the hub's tutorial over scene time and observes it from outside: which of five station
 * cameras is raised, what the "Tutorial" setting holds and which lines the log captured. Start
 * opens the store, optionally with a saved step, and builds the cameras and a character with a
 * bag. Give then puts items in that bag to satisfy a step, and Seconds lets waits and camera holds
 * run out. Start has to come first, because it fills the pointers that Raised and Give use.
 */
#include <gtest/gtest.h>

#include "engine/rendering/VirtualCamera.h"
#include "game/GameFixture.h"
#include "game/items/BlankBook.h"
#include "game/items/PrintedBook.h"
#include "game/player/Player.h"

using namespace engine;

namespace {

// The hub with its five tutorial cameras and a character with a stack, started over a store that
// may hold a saved step; stations are not needed for the steps tested here.
class TutorialRun : public StartedGameTest {
 protected:
  LogCapture log;
  VirtualCamera* cams[5] = {};
  Bag* bag = nullptr;

  void Start(const char* settings = nullptr) {
    OpenStore(settings);
    StartHub([this](GameSystem& game) {
      const char* names[] = {"blankBookCam", "printerCam", "firstBookShelfCam", "cashierCam", "upgradeCam"};
      for (int i = 0; i < 5; ++i) {
        cams[i] = &scene.CreateObject(names[i]).AddComponent<VirtualCamera>();
        cams[i]->SetPriority(5);
        SetRef(game, names[i], *cams[i]);
      }
      SceneObject& body = scene.CreateObject("character");
      SceneObject& back = scene.CreateObject("back", &body.GetTransform());
      bag = &back.AddComponent<Bag>();
      SetRef(*bag, "initialTransform", back.GetTransform());
      SetField(*bag, "itemTypes", std::vector<ItemType>{ItemType::BlankBook, ItemType::PrintedBook});
      SetRef(body.AddComponent<Player>(), "bag", *bag);
    });
  }
  int Raised() const {
    int raised = -1;
    // A camera rests at priority 5 and counts as raised at exactly 15; the result is -1 when none
    // is, and the highest index if several are.
    for (int i = 0; i < 5; ++i)
      if (cams[i]->Priority() == 15) raised = i;
    return raised;
  }
  void Give(ItemType kind, int n) {
    SceneObject& tmpl = scene.CreateTemplate("item");
    if (kind == ItemType::PrintedBook) tmpl.AddComponent<PrintedBook>();
    else tmpl.AddComponent<BlankBook>();
    for (int i = 0; i < n; ++i) bag->TryAddItem(scene.Clone(*tmpl.GetComponent<GrabbableItem>())).Forget();
  }
};

}  // namespace

TEST_F(TutorialRun, AFreshGameShowsTheBlankBookStationAtOnceAndWritesZero) {
  Start();
  // Just past the two-second start-up, so the first camera is up and its four-second hold is still
  // running.
  Seconds(2.05);
  EXPECT_EQ(log.Count(LogLevel::Info, "Tutorial : -1"), 1);
  EXPECT_EQ(Raised(), 0);
  EXPECT_EQ(hub->GetSetting("Tutorial", -1), 0);
  Seconds(4.0);
  EXPECT_EQ(Raised(), -1) << "lowered after four seconds";
}

TEST_F(TutorialRun, StepOnePassesWithAnyItemAndStepTwoNeedsFourPrintedBooks) {
  Start("{\"Tutorial\":1}");
  Seconds(3);
  EXPECT_EQ(Raised(), -1) << "resumes at step 1: its wait comes first";
  Give(ItemType::BlankBook, 1);
  Seconds(1.1);
  EXPECT_EQ(Raised(), 1);
  EXPECT_EQ(hub->GetSetting("Tutorial", -1), 1);
  Seconds(4.1);
  // With the blank book from step 1 the bag now holds four items but only three printed ones, so a
  // step that counted every item would pass here.
  Give(ItemType::PrintedBook, 3);
  Seconds(2);
  EXPECT_EQ(Raised(), -1) << "three printed books do not pass step 2";
  Give(ItemType::PrintedBook, 1);
  Seconds(1.1);
  EXPECT_EQ(Raised(), 2);
  EXPECT_EQ(hub->GetSetting("Tutorial", -1), 2);
  Seconds(4.1);
  EXPECT_EQ(hub->GetSetting("Tutorial", -1), 3);
}

TEST_F(TutorialRun, AFinishedTutorialOnlyLogsItsLine) {
  for (const char* stored : {"{\"Tutorial\":5}", "{\"Tutorial\":6}"}) {
    // Called by hand so that each stored value gets its own run; the log member outlives both
    // runs, which lets the counts after the loop find both lines.
    TearDown();
    Start(stored);
    Seconds(3);
    EXPECT_EQ(Raised(), -1) << stored;
  }
  EXPECT_EQ(log.Count(LogLevel::Info, "Tutorial : 5"), 1);
  EXPECT_EQ(log.Count(LogLevel::Info, "Tutorial : 6"), 1);
}

TEST_F(TutorialRun, TimeScaleZeroKeepsARaisedCameraRaised) {
  Start();
  Seconds(2.1);
  ASSERT_EQ(Raised(), 0);
  scene.GetClock().SetTimeScale(0);
  // Ten seconds would outlast the four-second hold, so the camera stays up only if the hold counts
  // scaled time.
  Seconds(10);
  EXPECT_EQ(Raised(), 0);
}
