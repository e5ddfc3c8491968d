#include "game/zones/MoneyPresentZone.h"

#include "engine/core/Errors.h"
#include "engine/timing/IntervalTimer.h"
#include "game/progress/GameSystem.h"

using namespace engine;

void MoneyPresentZone::OnStart() {
  // The count is read only while the character is there; an empty pile's tick credits nothing
  // and flies no icon.
  IntervalTimer::Start(*this, CashInPeriodMs, [this] { CashIn(); }).Where([this] {
    return IsPlayerInteracting && moneyBag->Count() != 0;
  });
}

void MoneyPresentZone::CashIn() {
  GameSystem* hub = GameSystem::Singleton;
  if (!hub)
    throw MissingReferenceError("MoneyPresentZone on '" + Object().Name() +
                                "': there is no GameSystem to credit the notes to; the scene needs one");
  Bag& bag = moneyBag.Get();
  // Resolved before the notes are destroyed, so a pile that cannot be credited keeps its notes.
  Transform& origin = bag.initialTransform.Get();
  const int notes = bag.Count();
  bag.Clear();
  hub->AddMoney(notes, origin);
}
