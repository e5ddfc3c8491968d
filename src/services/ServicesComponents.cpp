/*
 * Adds the social SDK's controller and scene initializer, both declared in one header, and the
 * analytics starter to the component registry.
 */
#include "services/ServicesComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "services/AnalyticsInitializer.h"
#include "services/SocialSdkController.h"

void RegisterServicesComponents() {
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<SocialSdkController>("SocialSdkController");
  r.Register<SocialSdkInitializer>("SocialSdkInitializer");
  r.Register<AnalyticsInitializer>("AnalyticsInitializer");
}
