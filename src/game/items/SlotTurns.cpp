/*
 * Turns are drawn on demand into a vector that only grows between Redraws, so its length marks how
 * far drawing has got.
 */
#include "game/items/SlotTurns.h"

#include <algorithm>

#include "engine/core/Random.h"

SlotTurns::SlotTurns(float range, int drawnAhead) : range_(range), drawnAhead_(std::max(0, drawnAhead)) {}

void SlotTurns::Redraw(int slots, bool randomize) {
  turns_.clear();
  slots_ = std::max(0, slots);
  randomize_ = randomize;
  DrawUpTo(std::min(slots_, drawnAhead_));
}

float SlotTurns::At(int slot) {
  if (!randomize_ || slot < 0 || slot >= slots_) return 0.0f;
  // With three turns drawn, asking for slot 5 draws slots 3, 4 and 5.
  DrawUpTo(slot + 1);
  return turns_[static_cast<std::size_t>(slot)];
}

void SlotTurns::DrawUpTo(int slots) {
  if (!randomize_) return;
  while (static_cast<int>(turns_.size()) < slots) turns_.push_back(engine::Random::Range(-range_, range_));
}
