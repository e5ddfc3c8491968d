#pragma once
// CustomerManager: keeps the shop supplied with shoppers. 5 s after its first frame it starts a
// 2.5 s timer; each tick makes at most one customer at the entrance (a random template, identity
// rotation) wanting 4 or 5 printed books — but only while some printed-book shelf holds anything
// and fewer of its customers exist than the limit of UpgradeZone::GetCustomerSetting. A tick
// that fails on set-up data (no template, no GameInjector or entrance, no shelf registry) ends
// the timer for good: no customer comes for the rest of the run.
//
// Scene data: customerTemplates (Customer templates; one is picked uniformly per customer).
#include <vector>

#include "engine/async/Task.h"
#include "engine/scene/Scene.h"
#include "game/customers/Customer.h"

class CustomerManager final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("customerTemplates", customerTemplates);
  }

  /// Starts the beginning sequence (the wait, then the spawn timer owned by the spawner).
  void OnStart() override;
  /// Forgets the customers that have been destroyed, so they no longer count against the limit.
  void OnFixedStep(float step) override;

 private:
  static constexpr int StartDelayMs = 5000;
  static constexpr float SpawnPeriodSec = 2.5f;

  engine::Task<void> Begin();
  void CreateCustomer();

  std::vector<engine::Ref<Customer>> customerTemplates;
  std::vector<engine::Ref<Customer>> _customers;  // made by this spawner and not yet destroyed, oldest first
};
