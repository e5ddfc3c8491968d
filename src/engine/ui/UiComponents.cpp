/*
 * Ties each UI component type to the string the registry knows it by, all on the one shared
 * registry instance.
 */
#include "engine/ui/UiComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldAnchor.h"
#include "engine/ui/WorldText.h"

namespace engine {

void RegisterUiComponents() {
  ComponentRegistry& registry = ComponentRegistry::Instance();
  // The string is given apart from the type, so renaming a class does not by itself change its
  // registered name.
  registry.Register<Canvas>("Canvas");
  registry.Register<Text>("Text");
  registry.Register<WorldText>("WorldText");
  registry.Register<Image>("Image");
  registry.Register<Button>("Button");
  registry.Register<InputField>("InputField");
  registry.Register<Joystick>("Joystick");
  registry.Register<WorldAnchor>("WorldAnchor");
}

}  // namespace engine
