/*
 * Checks that a button can take a click, then runs its listeners.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::Click() {
  if (!interactable_ || !IsActiveAndAlive()) return false;
  onClick_.Invoke();
  return true;
}

}  // namespace engine
