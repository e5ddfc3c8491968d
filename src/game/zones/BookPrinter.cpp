#include "game/zones/BookPrinter.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "game/progress/GameSystem.h"
#include "game/zones/UpgradeTuning.h"

using namespace engine;

void BookPrinter::OnStart() {
  GameSystem* hub = GameSystem::Singleton;
  if (!hub)
    throw MissingReferenceError("BookPrinter on '" + Object().Name() +
                                "': there is no GameSystem to follow the level on; the scene needs one");
  // The store offers no removal, so the listener holds a weak reference, never `this`.
  Ref<BookPrinter> self(this);
  hub->AddSettingListener(UpgradeTuning::PrinterSpeedKey, [self](int level) {
    if (BookPrinter* hook = self.TryGet()) hook->OnLevelChanged(level);
  });
  // Listening comes first: a level the formulas refuse fails only this first application, and
  // the next upgrade still reaches the hook.
  OnLevelChanged(0);
}

void BookPrinter::OnLevelChanged(int) {
  // SetSetting stores a value before notifying, so the level source already returns the new level
  // here.
  machine.Get().SetTimeMultiply(UpgradeTuning::GetPrinterSpeed());
  Log::Info("PrintSpeed");
}
