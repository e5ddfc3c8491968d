#include "game/player/Player.h"

#include "game/progress/GameSystem.h"
#include "game/zones/UpgradeTuning.h"

using namespace engine;

void Player::OnStart() {
  OnLevelChanged(0);
  // The store offers no removal; the listener holds only a weak reference, so a character that
  // goes away leaves a listener that does nothing.
  Ref<Player> self(this);
  GameSystem::For(*this).AddSettingListener(UpgradeTuning::YourCapacityKey, [self](int level) {
    if (auto* player = self.TryGet()) player->OnLevelChanged(level);
  });
}

void Player::OnLevelChanged(int) {
  const auto [count, stacks] = UpgradeTuning::GetPlayerCapacity();
  bag->maxZStack = stacks;
  bag->maxCount = count;
  bag->RefreshSize();
}

void Player::OnFrame() { playerMove->animator->SetInteger("ChipCount", bag->Count()); }
