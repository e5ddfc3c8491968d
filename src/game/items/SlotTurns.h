#pragma once
// SlotTurns: the turn of each slot of a stack about its vertical axis, in degrees — one fresh
// uniform draw in [-range, range] per slot, from the game's shared random source, redrawn for every
// slot by Redraw. The turn belongs to the slot, not to the item in it.
//
// Memory follows the items really held, not the capacity: Redraw draws the first DrawnAhead slots
// at once, in slot order, exactly as a stack of that capacity always has; a slot beyond them is
// drawn the first time At asks for it after the Redraw (slots in order, so each still gets its own
// draw) and kept until the next Redraw. No capacity the upgrade levels can reach in play comes near
// DrawnAhead (a stack of 65 536 needs level 13 106, about 1.7 billion money of upgrades), while a
// capacity from an edited save or scene (up to 2^31 - 1) costs a quarter of a megabyte.
#include <vector>

class SlotTurns {
 public:
  /// Slots whose turns Redraw draws at once.
  static constexpr int DrawnAhead = 1 << 16;

  /// `range`: bound of the turn in degrees. `drawnAhead` >= 0: slots drawn at Redraw.
  explicit SlotTurns(float range, int drawnAhead = DrawnAhead);

  /// Forgets every turn and draws afresh for `slots` slots (none when `slots` <= 0); without
  /// `randomize` every slot lies unturned and nothing is drawn.
  void Redraw(int slots, bool randomize);
  /// The turn of `slot`, drawing the slots up to it that are not drawn yet; 0 (unturned) for a
  /// slot outside the last Redraw's count.
  float At(int slot);

 private:
  void DrawUpTo(int slots);

  float range_;
  int drawnAhead_;
  int slots_ = 0;
  bool randomize_ = false;
  std::vector<float> turns_;  // the drawn slots, from slot 0
};
