/*
 * Writes the advanced levels through GameSystem, so listeners already registered on those keys
 * hear them, then overwrites the shared timings and one machine's multiplier.
 */
#include "game/progress/AdSetting.h"

#include "engine/core/Errors.h"
#include "game/player/Player.h"
#include "game/progress/GameSystem.h"
#include "game/zones/ProductMachine.h"
#include "game/zones/UpgradeTuning.h"

using namespace engine;

void AdSetting::OnCreate() {
  GameSystem& game = GameSystem::For(*this);
  game.AddMoney(1000, GetTransform());
  game.SetSetting(UpgradeTuning::CreateSpeedKey, 10);
  game.SetSetting(UpgradeTuning::PrinterSpeedKey, 10);
  game.SetSetting(UpgradeTuning::YourCapacityKey, 20);
  game.SetSetting("Tutorial", 6);
  Player::PickTimeSec = pick;
  Player::TimeToCarry = carry;
  // This lookup comes last, so its throw leaves the levels and timings above applied.
  ProductMachine* machine = GetScene().FindFirst<ProductMachine>();
  if (!machine) throw KeyNotFoundError("AdSetting: the scene holds no production machine to speed up");
  machine->SetTimeMultiply(timeMult);
}
