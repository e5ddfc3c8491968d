#include "game/zones/BlankBookMachine.h"

#include <charconv>
#include <string>
#include <system_error>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "game/progress/GameSystem.h"
#include "game/zones/UpgradeTuning.h"

using namespace engine;

namespace {

// The shortest decimal text that reads back as the same float ("1.25", "1.2", "0.10000002"),
// independent of the locale.
std::string ShortestText(float value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  if (error != std::errc()) return std::to_string(value);
  return std::string(text, end);
}

}  // namespace

void BlankBookMachine::OnStart() {
  GameSystem* hub = GameSystem::Singleton;
  if (!hub)
    throw MissingReferenceError("BlankBookMachine on '" + Object().Name() +
                                "': there is no GameSystem to follow the level on; the scene needs one");
  // The store offers no removal, so the listener holds a weak reference, never `this`.
  Ref<BlankBookMachine> self(this);
  hub->AddSettingListener(UpgradeTuning::CreateSpeedKey, [self](int level) {
    if (BlankBookMachine* hook = self.TryGet()) hook->OnLevelChanged(level);
  });
  // Listening comes first: a level the formulas refuse fails only this first application, and
  // the next upgrade still reaches the hook.
  OnLevelChanged(0);
}

void BlankBookMachine::OnLevelChanged(int) {
  const auto [period, size] = UpgradeTuning::GetBlankMachineData();
  ProductZone& pile = machine.Get();
  Bag& stack = pile.bag.Get();
  pile.productionSec = period;
  stack.maxCount = size;
  stack.RefreshSize();
  Log::Info(ShortestText(period) + " " + std::to_string(size));
}
