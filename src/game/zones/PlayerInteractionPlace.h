#pragma once
// PlayerInteractionPlace: the base of every station that reacts to the character standing on it.
// It notices the character's collider (tagged "Player") entering and leaving the zone's trigger
// volume, keeps whether the character is inside and which one it is, grows the optional floor pad
// to 1.2 times its size while the character stands there (0.3 s tweens), and calls OnPlayerJoin
// (both fields set) and OnPlayerLeave (IsPlayerInteracting already false, InteractingPlayer still
// set) at those moments. A second "Player" entry while inside is ignored.
#include <optional>

#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "game/player/Player.h"

class PlayerInteractionPlace : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("scaleFloor", scaleFloor);
  }

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 protected:
  PlayerInteractionPlace() = default;
  virtual void OnPlayerJoin() {}
  virtual void OnPlayerLeave() {}

  bool IsPlayerInteracting = false;
  /// The character standing in the zone; empty otherwise (and when its object carries no Player).
  engine::Ref<Player> InteractingPlayer;

 private:
  void TweenPad(engine::Vector3 to);

  engine::Ref<engine::Transform> scaleFloor;
  static constexpr float ScaleFactor = 1.2f;
  static constexpr float ScaleTime = 0.3f;
  engine::Vector3 _originalScale{};
  std::optional<engine::Tween> _scaleTween;
};
