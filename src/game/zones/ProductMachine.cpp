#include "game/zones/ProductMachine.h"

#include <cmath>
#include <string>

#include "engine/async/Scheduler.h"
#include "engine/core/Errors.h"
#include "engine/tween/Tween.h"
#include "game/progress/GameInjector.h"

using namespace engine;

namespace {

// Beyond this a wait would overflow the scheduler's microsecond clock (about 285 000 years).
constexpr float MaxWaitMs = 9.0e15f;

// One path step: a linear move and turn to the point's world pose, both over `seconds`.
Task<void> MoveTo(Transform& item, const Transform& point, float seconds) {
  const Tween move = Tween::Move(item, point.Position(), seconds).SetEase(Ease::Linear);
  const Tween turn = Tween::Rotate(item, point.Rotation(), seconds).SetEase(Ease::Linear);
  return Tween::WhenAllComplete({move, turn});
}

std::vector<float> Times(const std::vector<float>& times, float multiplier, bool divide) {
  std::vector<float> out;
  out.reserve(times.size());
  for (const float t : times) out.push_back(divide ? t / multiplier : multiplier * t);
  return out;
}

}  // namespace

void ProductMachine::SetTimeMultiply(float multiplier) {
  // A zero, negative or non-finite multiplier would wipe the times for good: they are not kept apart.
  if (!(multiplier > 0.0f) || !std::isfinite(multiplier))
    throw ArgumentError("ProductMachine on '" + Object().Name() + "': TimeMultiply must be a finite value above 0, got " +
                        std::to_string(multiplier));
  const float previous = _multiplySpeed;
  createTime = createTime * previous;
  seekTimes = Times(seekTimes, previous, false);
  deployTimes = Times(deployTimes, previous, false);
  _multiplySpeed = multiplier;
  createTime = createTime / multiplier;
  seekTimes = Times(seekTimes, multiplier, true);
  deployTimes = Times(deployTimes, multiplier, true);
}

void ProductMachine::OnFrame() {
  if (_phase != CreatePhase::None) return;
  if (!productZone.Get().bag.Get().CanAddItem()) return;
  PopResult<> popped = collectZone.Get().bag.Get().TryPopItem();
  if (!popped.found) return;
  // Set before anything is awaited, so the next frame's check sees the cycle.
  _phase = CreatePhase::MoveItem;
  Produce(popped.item, std::move(popped.task)).Forget();
}

Task<void> ProductMachine::Produce(Ref<GrabbableItem> input, Task<void> trayRelayout) {
  co_await trayRelayout;  // the input stays where it lay on the tray meanwhile
  for (std::size_t i = 0; i < seekPositions.size(); ++i) {
    const float seconds = StepTime(seekTimes, i, "seekTimes", "seekPositions");
    co_await MoveTo(input.Get().GetTransform(), seekPositions[i].Get(), seconds);
  }
  GetScene().Destroy(input.Get().Object());
  _phase = CreatePhase::Waiting;

  co_await Delay(CreateWaitMs());

  const GameInjector* injector = GameInjector::Singleton;
  if (!injector)
    throw MissingReferenceError("ProductMachine on '" + Object().Name() + "': there is no GameInjector to take the " +
                                ToString(productItemType) + " template from; the scene needs one");
  const GrabbableItem& source = injector->Template(productItemType);
  if (deployPositions.empty())
    throw ArgumentError("ProductMachine on '" + Object().Name() +
                        "': deployPositions is empty; it needs at least the point where the product is made");
  const Transform& start = deployPositions[0].Get();
  Ref<GrabbableItem> product(
      GetScene().Clone(source, {.position = start.Position(), .rotation = start.Rotation()}));
  for (std::size_t c = 1; c < deployPositions.size(); ++c) {
    const float seconds = StepTime(deployTimes, c, "deployTimes", "deployPositions");
    co_await MoveTo(product.Get().GetTransform(), deployPositions[c].Get(), seconds);
  }
  // The pile's own sequence takes over; the next cycle may begin while the product is laid onto it.
  productZone.Get().Add(product.Get());
  _phase = CreatePhase::None;
}

float ProductMachine::StepTime(const std::vector<float>& times, std::size_t index, const char* timesField,
                               const char* pointsField) const {
  if (index >= times.size())
    throw ArgumentError("ProductMachine on '" + Object().Name() + "': " + timesField + " has " +
                        std::to_string(times.size()) + " entries but " + pointsField + " has point " +
                        std::to_string(index) + "; give every point a time");
  const float seconds = times[index];
  if (!(seconds >= 0.0f) || !std::isfinite(seconds))
    throw ArgumentError("ProductMachine on '" + Object().Name() + "': " + timesField + "[" + std::to_string(index) +
                        "] is " + std::to_string(seconds) + " s; a step takes 0 s or more");
  return seconds;
}

std::int64_t ProductMachine::CreateWaitMs() const {
  // Formed in single precision, then rounded down: 0.85714287 s gives 857 ms.
  const float ms = createTime * 1000.0f;
  if (!(ms >= 0.0f))
    throw ArgumentError("ProductMachine on '" + Object().Name() + "': createTime is " + std::to_string(createTime) +
                        " s; the creation wait must be 0 s or more");
  if (!(ms <= MaxWaitMs))
    throw ArgumentError("ProductMachine on '" + Object().Name() + "': createTime is " + std::to_string(createTime) +
                        " s, too long a wait for the game clock; use a realistic number of seconds");
  return static_cast<std::int64_t>(std::floor(ms));
}
