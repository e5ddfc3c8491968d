#include "game/progress/ActivateOnSettingChange.h"

#include "game/progress/GameSystem.h"

using namespace engine;

void ActivateOnSettingChange::OnCreate() {
  Object().SetActive(false);
  OnUpdatedValue(GameSystem::For(*this).GetSetting(key, 0));
  if (!_isAlive) return;
  // The store has no removal: a destroyed object's listener stays and does nothing.
  Ref<ActivateOnSettingChange> self(this);
  GameSystem::For(*this).AddSettingListener(key, [self](int value) {
    if (auto* waiting = self.TryGet()) waiting->OnUpdatedValue(value);
  });
}

void ActivateOnSettingChange::OnUpdatedValue(int value) {
  if (!_isAlive) return;
  if (Holds(value)) OnComplete();
}

bool ActivateOnSettingChange::Holds(int value) const {
  switch (type) {
    case Type::Equal: return value == target;
    case Type::NotEqual: return value != target;
    case Type::GreaterThan: return value > target;
    case Type::LessThan: return value < target;
  }
  return false;
}

void ActivateOnSettingChange::OnComplete() {
  _isAlive = false;
  // Children that were never active get their creation and start steps from here on.
  Object().SetActive(true);
  if (updateNavmesh) GameSystem::For(*this).BakeNavMesh();
}
