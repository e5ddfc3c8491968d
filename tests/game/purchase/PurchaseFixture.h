#pragma once
// The shop's hub plus what spending money needs: the purchase component types registered, the
// analytics SDK recording from a clean start, a character that steps on and off zones at the
// origin, and a look at the hub's walkable-surface rebuild request.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/serialization/SceneLoader.h"
#include "game/GameFixture.h"
#include "game/zones/PurchaseComponents.h"

namespace purchase_testing {

class PurchaseTest : public GameTest {
 protected:
  engine::SceneObject* character = nullptr;

  void SetUp() override {
    GameTest::SetUp();
    RegisterPurchaseComponents();
    engine::AnalyticsSdk::ResetForTests();
    engine::AnalyticsSdk::Initialize();
    character = &scene.CreateObject("character");
    character->SetTag("Player");
    character->GetTransform().SetPosition({10, 0, 0});
    character->AddComponent<engine::CapsuleCollider>();
  }
  void TearDown() override {
    engine::AnalyticsSdk::ResetForTests();
    GameTest::TearDown();
  }

  /// A trigger zone object at the origin, 2 units across.
  engine::SceneObject& ZoneObject(const std::string& name) {
    engine::SceneObject& zone = scene.CreateObject(name);
    auto& box = zone.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {2, 2, 2};
    return zone;
  }
  // Two frames: at least one fixed step, where trigger enter and exit are noticed.
  void Enter() {
    character->GetTransform().SetPosition({0, 0, 0});
    Frames(2);
  }
  void Leave() {
    character->GetTransform().SetPosition({10, 0, 0});
    Frames(2);
  }

  /// An object waiting on `key`, loaded from scene text, so the comparison goes by its file name
  /// ("Equal", "NotEqual", "GreaterThan", "LessThan").
  engine::SceneObject& Waiting(const std::string& id, const std::string& key, const std::string& type, int target,
                               bool updateNavmesh = true) {
    const std::string text = R"({"objects": [{"id": ")" + id +
                             R"(", "components": [{"type": "ActivateOnSettingChange", "fields": {"key": ")" + key +
                             R"(", "type": ")" + type + R"(", "target": )" + std::to_string(target) +
                             R"(, "updateNavmesh": )" + (updateNavmesh ? "true" : "false") + "}}]}]}";
    return engine::SceneLoader::LoadText(scene, text, id).Get(id);
  }

  /// An object waiting on `key` whose scene data gives nothing else: it compares as it was created.
  engine::SceneObject& WaitingWithItsDefaults(const std::string& id, const std::string& key) {
    const std::string text = R"({"objects": [{"id": ")" + id +
                             R"(", "components": [{"type": "ActivateOnSettingChange", "fields": {"key": ")" + key +
                             R"("}}]}]})";
    return engine::SceneLoader::LoadText(scene, text, id).Get(id);
  }

  void SetMoney(int amount) { hub->SetSetting("Money", amount); }
  int Money() const { return hub->GetMoney(); }

  static std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const auto& event : engine::AnalyticsSdk::SentEvents()) names.push_back(event.name);
    return names;
  }
  bool RebuildRequested() const {
    return GetField<bool>(*hub, "buildNavMesh");
  }
};

}  // namespace purchase_testing

using purchase_testing::PurchaseTest;
