/*
 * Hands each component type to the shared registry together with a literal name. The strings are
 * independent of the C++ identifiers: renaming a class leaves its string alone, while changing a
 * string breaks the lookup for scene files that still use the old one.
 */
#include "utility/UtilityComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "utility/FadeInImageColor.h"
#include "utility/LockPosition.h"
#include "utility/SimpleAnimator.h"
#include "utility/TextViews.h"
#include "utility/TouchHandler.h"

void RegisterUtilityComponents() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
  registry.Register<Vellicor::TouchHandler>("TouchHandler");
  registry.Register<Vellicor::UiTextView>("UiTextView");
  registry.Register<Vellicor::WorldTextView>("WorldTextView");
  registry.Register<Vellicor::InputFieldView>("InputFieldView");
  registry.Register<Vellicor::InputFieldPresentation>("InputFieldPresentation");
  registry.Register<SimpleAnimator>("SimpleAnimator");
  registry.Register<Vellicor::FadeInImageColor>("FadeInImageColor");
  registry.Register<Vellicor::LockPosition>("LockPosition");
}
