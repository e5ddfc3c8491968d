#pragma once
// ActivateOnSettingChange: keeps its object hidden until one progress key meets a condition, then
// shows it for good and, unless told not to, requests a rebuild of the walkable surface so that
// customers can reach what appeared. This is how a paid-off purchase area (its key at 0) unlocks
// a part of the shop: wait on the area's key with Equal 0 or LessThan 1.
//
// It reads the key once when it is created (a missing key reads 0) and afterwards only listens:
// the listener is registered only while the condition is unmet, runs inside the store's write
// of the key and uses the value handed to it. Once shown, nothing hides the object again.
//
// The object must be active when the scene loads: it hides itself in its creation step.
//
// Scene data: key, type (Equal, NotEqual, GreaterThan, LessThan; default Equal), target (default
// 0), updateNavmesh (default true).
#include <string>

#include "engine/scene/Scene.h"

class ActivateOnSettingChange final : public engine::Component {
  /// The comparison of the key's value with target; a stored number outside these never holds.
  enum class Type : int { Equal = 0, NotEqual = 1, GreaterThan = 2, LessThan = 3 };
  template <class E>
  friend struct engine::EnumNames;

 public:
  template <class V>
  void Fields(V& v) {
    v("key", key);
    v("type", type);
    v("target", target);
    v("updateNavmesh", updateNavmesh);
  }

  /// Hides the object, then shows it at once when the key's current value already meets the
  /// condition; otherwise starts listening to the key.
  void OnCreate() override;

 private:
  void OnUpdatedValue(int value);
  void OnComplete();
  bool Holds(int value) const;

  std::string key;
  Type type = Type::Equal;
  int target = 0;
  bool updateNavmesh = true;
  bool _isAlive = true;
};

ENGINE_ENUM_NAMES(ActivateOnSettingChange::Type, {ActivateOnSettingChange::Type::Equal, "Equal"},
                  {ActivateOnSettingChange::Type::NotEqual, "NotEqual"},
                  {ActivateOnSettingChange::Type::GreaterThan, "GreaterThan"},
                  {ActivateOnSettingChange::Type::LessThan, "LessThan"})
