#include "services/SocialSdkController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/SocialSdk.h"

using namespace engine;

void SocialSdkController::OnCreate() { Instance = Ref<SocialSdkController>(this); }

void SocialSdkController::Setup() {
  if (!Instance.IsAlive()) {
    SceneObject& holder = Scene::Current().CreateObject("SocialSdkController");
    holder.AddComponent<SocialSdkController>();
    holder.KeepAcrossLoads();
    Log::Info("SocialSdkController created");
  }
  if (!Instance.IsAlive()) return;
  if (SocialSdk::IsInitialized()) {
    SocialSdk::ActivateApp();
    return;
  }
  SocialSdkController* controller = &Instance.Get();
  Ref<SocialSdkController> self(controller);
  SocialSdk::Initialize(
      [self] {
        if (auto* c = self.TryGet()) c->InitCallback();
      },
      // Not bound to the controller: the pause must end even when the controller that asked is
      // gone (one placed in a scene is destroyed with it), or the shop would stay still for good.
      [](bool isGameShown) { OnHideGame(isGameShown); });
}

void SocialSdkController::InitCallback() {
  Log::Info("InitCallback");
  if (SocialSdk::IsInitialized()) SocialSdk::ActivateApp();
  else Log::Info("Failed to initialize the social SDK");
}

void SocialSdkController::OnHideGame(bool isGameShown) { Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void SocialSdkInitializer::OnStart() {
  Log::Info("Call Setup");
  SocialSdkController::Setup();
}
