// The tutorial: one sequence of GameSystem that turns the view to each station in turn by raising
// its virtual camera above the follow camera for four seconds, waiting at each later stage until
// the player has done what the stage is about. The step reached is stored under "Tutorial", so a
// game started again resumes there; 5 or more means finished.
#include <functional>
#include <string>

#include "engine/async/Scheduler.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "game/items/PrintedBook.h"
#include "game/player/Player.h"
#include "game/progress/GameSystem.h"
#include "game/zones/BuyUpgradeArea.h"
#include "game/zones/Cashier.h"

using namespace engine;

namespace {
constexpr int kRaised = 15;
constexpr int kLowered = 5;
}  // namespace

Task<void> GameSystem::StartTutorialAsync() {
  const Ref<Player> player(GetScene().FindFirst<Player>());
  const int stored = GetSetting(TutorialKey, -1);
  Log::Info("Tutorial : " + std::to_string(stored));
  if (stored >= 5) co_return;
  // The stage conditions, named: g++ 12 destroys a capturing lambda written inside a co_await
  // expression twice.
  const std::function<bool()> holding = [player] { return player->bag->Count() != 0; };
  const std::function<bool()> carryingPrinted = [player] { return player->bag->GetCount<PrintedBook>() > 3; };
  const std::function<bool()> customerQueued = [] {
    if (!Cashier::Singleton) throw MissingReferenceError("Tutorial: the scene holds no Cashier");
    return Cashier::Singleton->GetQueueCount() > 0;
  };
  const Ref<BuyUpgradeArea> clerk = cashierClerkBuy;
  const std::function<bool()> clerkBought = [clerk] { return clerk->IsUpgraded(); };
  for (int step = stored <= 0 ? 0 : stored; step <= 4; ++step) {
    switch (step) {
      case 0:
        blankBookCam->SetPriority(kRaised);
        SetSetting(TutorialKey, 0);
        co_await Delay(4000);
        blankBookCam->SetPriority(kLowered);
        break;
      case 1:
        co_await WaitUntil(holding);
        co_await Delay(1000);
        printerCam->SetPriority(kRaised);
        SetSetting(TutorialKey, 1);
        co_await Delay(4000);
        printerCam->SetPriority(kLowered);
        break;
      case 2:
        co_await WaitUntil(carryingPrinted);
        co_await Delay(1000);
        firstBookShelfCam->SetPriority(kRaised);
        SetSetting(TutorialKey, 2);
        co_await Delay(4000);
        firstBookShelfCam->SetPriority(kLowered);
        SetSetting(TutorialKey, 3);
        break;
      case 3:
        co_await WaitUntil(customerQueued);
        co_await Delay(1000);
        cashierCam->SetPriority(kRaised);
        co_await Delay(4000);
        cashierCam->SetPriority(kLowered);
        SetSetting(TutorialKey, 4);
        break;
      case 4: {
        co_await WaitUntil(clerkBought);
        co_await Delay(1000);
        upgradeCam->SetPriority(kRaised);
        SetSetting(TutorialKey, 5);
        co_await Delay(4000);
        upgradeCam->SetPriority(kLowered);
        break;
      }
    }
  }
}
