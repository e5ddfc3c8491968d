/*
 * Moves tagged visitors into and out of a trigger zone and checks the join and leave hooks, the
 * fields they see and the scaling of the floor pad. Build puts the zone at the origin, Visitor
 * creates a body ten units away, and Put moves it and runs two frames so that the zone can react.
 * The probe turns each hook call into a string, so one vector comparison covers the number, order
 * and state of the calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "game/zones/PlayerInteractionPlace.h"

using namespace engine;

namespace {

// Samples the base class's fields inside each hook. "leave out player" therefore means that the
// interacting flag is already cleared while the character is still named; the reference is dropped
// only after the hook returns.
struct Probe final : PlayerInteractionPlace {
  std::vector<std::string> calls;
  bool NamesACharacter() const { return InteractingPlayer.IsSet(); }
  void OnPlayerJoin() override {
    calls.push_back(std::string("join ") + (IsPlayerInteracting ? "in " : "out ") + (InteractingPlayer.IsAlive() ? "player" : "none"));
  }
  void OnPlayerLeave() override {
    calls.push_back(std::string("leave ") + (IsPlayerInteracting ? "in " : "out ") + (InteractingPlayer.IsAlive() ? "player" : "none"));
  }
};

class PlayerInteractionPlaceTest : public GameTest {
 protected:
  LogCapture log;  // a bare Player without its stack complains every frame; not what is tested here
  Probe* zone = nullptr;
  Transform* pad = nullptr;
  void Build(bool withPad) {
    SceneObject& z = scene.CreateObject("zone");
    auto& box = z.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {2, 2, 2};
    zone = &z.AddComponent<Probe>();
    if (withPad) {
      SceneObject& p = scene.CreateObject("pad", &z.GetTransform());
      // The resting scale differs between axes, so the grown scale of 1.2 times it is (2.4, 1.2,
      // 2.4) and a uniform target would be noticed.
      p.GetTransform().SetLocalScale({2, 1, 2});
      pad = &p.GetTransform();
      SetRef(*zone, "scaleFloor", *pad);
    }
  }
  SceneObject& Visitor(const char* tag, bool withPlayer) {
    SceneObject& o = scene.CreateObject(tag);
    o.SetTag(tag);
    // Parked outside the zone before the collider is added, so a visitor does not begin its life
    // inside.
    o.GetTransform().SetPosition({10, 0, 0});
    o.AddComponent<CapsuleCollider>();
    if (withPlayer) o.AddComponent<Player>();
    return o;
  }
  void Put(SceneObject& o, float x) {
    o.GetTransform().SetPosition({x, 0, 0});
    Frames(2);
  }
};

}  // namespace

TEST_F(PlayerInteractionPlaceTest, OnlyThePlayerCountsAndJoinAndLeaveSeeTheFieldsInOrder) {
  Build(false);
  SceneObject& customer = Visitor("Customer", false);
  // Has the tag but no Player component: the zone still joins, and the probe reports "none" for
  // the character.
  SceneObject& player = Visitor("Player", false);
  Put(customer, 0);
  EXPECT_TRUE(zone->calls.empty());
  Put(player, 0);
  Put(customer, 10);
  EXPECT_EQ(zone->calls, (std::vector<std::string>{"join in none"})) << "the customer's exit ends nothing";
  Put(player, 10);
  EXPECT_EQ(zone->calls, (std::vector<std::string>{"join in none", "leave out none"}));
}

TEST_F(PlayerInteractionPlaceTest, TheCharacterIsNamedFromItsJoinUntilAfterItsLeave) {
  Build(false);
  SceneObject& player = Visitor("Player", true);
  Put(player, 0);
  EXPECT_TRUE(zone->NamesACharacter());
  Put(player, 10);
  EXPECT_FALSE(zone->NamesACharacter());
  EXPECT_EQ(zone->calls, (std::vector<std::string>{"join in player", "leave out player"}));
}

TEST_F(PlayerInteractionPlaceTest, ASecondPlayerColliderIsIgnoredAndTheFirstPlayerExitEndsIt) {
  Build(false);
  SceneObject& a = Visitor("Player", true);
  SceneObject& b = Visitor("Player", true);
  Put(a, 0);
  Put(b, 0.5f);
  // Visitor b leaves while a still stands inside, and that exit ends the interaction.
  Put(b, 10);
  EXPECT_EQ(zone->calls, (std::vector<std::string>{"join in player", "leave out player"}));
  Put(a, 10);  // an exit while outside
  EXPECT_EQ(zone->calls, (std::vector<std::string>{"join in player", "leave out player"}));
}

TEST_F(PlayerInteractionPlaceTest, ThePadGrowsWhileThePlayerStandsThereAndShrinksBack) {
  Build(true);
  SceneObject& player = Visitor("Player", true);
  Put(player, 0);
  // Put has already run two frames, so 2 + 13 = 15 frames at 60 per second make 0.25 s.
  Frames(13);  // 0.25 s after the entry
  EXPECT_LT(pad->LocalScale().x, 2.39f) << "the growth lasts 0.3 s";
  Seconds(0.15);
  EXPECT_EQ(pad->LocalScale(), Vector3(2.4f, 1.2f, 2.4f));
  Put(player, 10);
  Frames(13);
  EXPECT_GT(pad->LocalScale().x, 2.01f) << "the shrink lasts 0.3 s";
  Seconds(0.15);
  EXPECT_EQ(pad->LocalScale(), Vector3(2, 1, 2));
  // Leaving mid-growth shrinks from where the pad stands; re-entering does not re-capture.
  Put(player, 0);
  // With the two frames in Put this is 6 frames, or 0.1 s of the 0.3 s growth, so the pad is
  // caught between its two scales.
  Frames(4);
  Put(player, 10);
  const float partway = pad->LocalScale().x;
  EXPECT_GT(partway, 2.0f);
  EXPECT_LT(partway, 2.4f);
  Frames(4);
  Put(player, 0);  // mid-shrink: grows from there to 1.2 times the resting scale caught first
  // Had the re-entry taken the current scale as the resting one, a pad at 2.2 would grow to 2.64
  // instead of 2.4, and the last shrink would not end at 2.
  Seconds(0.4);
  EXPECT_EQ(pad->LocalScale(), Vector3(2.4f, 1.2f, 2.4f));
  Put(player, 10);
  Seconds(0.4);
  EXPECT_EQ(pad->LocalScale(), Vector3(2, 1, 2));
}
