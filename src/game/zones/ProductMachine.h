#pragma once
// ProductMachine: turns input items into products, one at a time — the printer. Every frame, when
// no cycle runs, the output pile has room and the input tray holds an item, it takes the tray's
// topmost item (whatever its kind) and runs one cycle as a fire-and-forget sequence: the input
// travels the input path and is destroyed, the machine waits floor(createTime * 1000) ms, makes a
// product of productItemType at deployPositions[0], moves it along the rest of the output path and
// hands it to the output pile's Add. The output pile's room is tested only before an input is taken.
//
// Path steps move and turn the item to each point's world pose together, linearly, over the time
// of the same index; every time and point is read when its step starts, so a TimeMultiply change
// reaches the steps that start after it and never a wait or tween already running.
//
// A set-up error met in a cycle (a time list shorter than its path, an empty deployPositions, a
// negative wait, a kind without a template, an empty reference) ends that cycle with an error line
// and leaves the machine busy for good: the input taken is not given back, and no further cycle
// begins while the object lives. Main thread only.
//
// Of its zone base the machine takes only the floor-pad effect; it never asks who stands on it.
//
// Scene data: collectZone, productZone (both required, with their stacks), productItemType,
// createTime, seekPositions + seekTimes (at least as many times as points), deployPositions (at
// least one point) + deployTimes (at least as many times as points; entry 0 is never read). The
// times are those at multiplier 1.
#include <cstdint>
#include <vector>

#include "engine/async/Task.h"
#include "engine/scene/Scene.h"
#include "game/items/GrabbableItem.h"
#include "game/items/ItemType.h"
#include "game/zones/CollectZone.h"
#include "game/zones/PlayerInteractionPlace.h"
#include "game/zones/ProductZone.h"

class ProductMachine final : public PlayerInteractionPlace {
 public:
  /// Seconds between the input's destruction and the product's creation, at the current multiplier.
  float createTime = 0.0f;

  template <class V>
  void Fields(V& v) {
    PlayerInteractionPlace::Fields(v);
    v("collectZone", collectZone);
    v("productZone", productZone);
    v("productItemType", productItemType);
    v("createTime", createTime);
    v("seekPositions", seekPositions);
    v("seekTimes", seekTimes);
    v("deployPositions", deployPositions);
    v("deployTimes", deployTimes);
  }

  /// The speed multiplier the times are divided by; 1 until first set.
  float TimeMultiply() const { return _multiplySpeed; }
  /// Undoes the current multiplier on createTime, seekTimes and deployTimes, then divides them by
  /// `multiplier`, each operation in single precision (each assignment may move a time by a float
  /// rounding step). ArgumentError, nothing changed, unless `multiplier` is a finite value above 0.
  void SetTimeMultiply(float multiplier);

  /// Begins a production cycle when none runs, the output pile has room and the tray has an item.
  void OnFrame() override;

 private:
  enum class CreatePhase : std::int32_t {
    None = 0,      // idle
    MoveItem = 1,  // an input has been taken and travels the input path
    Waiting = 2,   // the input is gone; the creation wait and the output path run
  };

  /// One cycle for `input`, just taken from the tray, once the tray's re-layout has ended.
  engine::Task<void> Produce(engine::Ref<GrabbableItem> input, engine::Task<void> trayRelayout);
  /// The duration of the step to point `index` of a path; ArgumentError naming `timesField` when
  /// the list has no such entry or it is negative.
  float StepTime(const std::vector<float>& times, std::size_t index, const char* timesField,
                 const char* pointsField) const;
  /// The creation wait in whole milliseconds; ArgumentError naming createTime when it is negative
  /// or not a usable number.
  std::int64_t CreateWaitMs() const;

  engine::Ref<CollectZone> collectZone;
  engine::Ref<ProductZone> productZone;
  ItemType productItemType = ItemType::PrintedBook;
  std::vector<engine::Ref<engine::Transform>> seekPositions;
  std::vector<float> seekTimes;
  std::vector<engine::Ref<engine::Transform>> deployPositions;
  std::vector<float> deployTimes;

  float _multiplySpeed = 1.0f;
  CreatePhase _phase = CreatePhase::None;
};
