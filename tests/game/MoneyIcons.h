#pragma once
// The money icons of a started hub, made visible to a test: a main camera, the money canvas with
// its target image and an inactive icon template, handed to the hub. Call Watch() after every
// frame; it notes where each new icon first showed (and renames it, so it is noted once).
#include <vector>

#include "engine/rendering/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/progress/GameSystem.h"
#include "support/FieldSetter.h"

namespace game_testing {

class MoneyIcons {
 public:
  MoneyIcons(engine::Scene& scene, GameSystem& hub) {
    scene.BeginBatch();
    engine::SceneObject& eye = scene.CreateObject("main camera");
    camera_ = &eye.AddComponent<engine::Camera>();
    eye.GetTransform().SetPosition({0, 20, -20});
    eye.GetTransform().SetEulerAngles({45, 0, 0});
    canvas_ = &scene.CreateObject("moneyCanvas");
    engine::Canvas& canvas = canvas_->AddComponent<engine::Canvas>();
    engine::SceneObject& target = scene.CreateObject("moneyTarget", &canvas_->GetTransform());
    target.GetTransform().SetPosition({40, 40, 0});
    engine::SceneObject& icon = scene.CreateObject("icon", &canvas_->GetTransform());
    engine::Image& iconImage = icon.AddComponent<engine::Image>();
    icon.SetActive(false);
    SetRef(hub, "moneyCanvas", canvas);
    SetRef(hub, "moneyImageTemplate", iconImage);
    SetRef(hub, "moneyTarget", target.AddComponent<engine::Image>());
    scene.EndBatch();
  }

  /// Notes the screen position of every icon that showed since the last call.
  void Watch() {
    for (const auto& child : canvas_->Children())
      if (child->Name() == "icon" && child->ActiveSelf()) {
        starts_.push_back(child->GetTransform().Position());
        child->SetName("icon (seen)");
      }
  }
  /// How many icons have shown so far.
  int Shown() const { return static_cast<int>(starts_.size()); }
  /// Where the icons first showed, in the order they showed.
  const std::vector<engine::Vector3>& Starts() const { return starts_; }
  /// The screen point of `world`, where an icon flying from there starts.
  engine::Vector3 ScreenPointOf(engine::Vector3 world) const { return camera_->WorldToScreenPoint(world); }

 private:
  engine::Camera* camera_ = nullptr;
  engine::SceneObject* canvas_ = nullptr;
  std::vector<engine::Vector3> starts_;
};

}  // namespace game_testing
