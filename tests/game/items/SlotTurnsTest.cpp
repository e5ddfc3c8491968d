/*
 * Checks when slot turns are drawn from the random source, with ScriptedRandom handing out queued
 * values and recording the range of each draw. SlotTurns is built with the largest turn and the
 * number of slots to draw ahead; Redraw sets the slot count, and At draws further slots on demand.
 * Draw order decides which queued value a slot gets.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/items/SlotTurns.h"
#include "utility/core/ScriptedRandom.h"

namespace {

using Calls = std::vector<std::pair<float, float>>;

TEST(SlotTurnsTest, DrawsTheFirstSlotsAtOnceAndEachLaterSlotInOrderWhenFirstAskedFor) {
  ScriptedRandom random;
  for (float turn : {-15.0f, 15.0f, 3.0f, 4.0f, 9.0f, 5.0f}) random.QueueFloat(turn);
  SlotTurns turns(15.0f, 2);
  turns.Redraw(6, true);
  EXPECT_EQ(random.floatCalls.size(), 2u) << "only the slots drawn ahead";
  EXPECT_EQ(turns.At(1), 15.0f);
  EXPECT_EQ(turns.At(0), -15.0f);
  // Asking for slot 3 draws slot 2 on the way, so they take the queued 4 and 3.
  EXPECT_EQ(turns.At(3), 4.0f) << "slot 2 is drawn before slot 3";
  EXPECT_EQ(turns.At(2), 3.0f);
  EXPECT_EQ(turns.At(3), 4.0f) << "a slot keeps its turn";
  EXPECT_EQ(random.floatCalls.size(), 4u);
  EXPECT_EQ(turns.At(6), 0.0f) << "beyond the count: unturned, nothing drawn";
  EXPECT_EQ(turns.At(-1), 0.0f);
  EXPECT_EQ(turns.At(5), 5.0f);
  EXPECT_EQ(turns.At(4), 9.0f);
  EXPECT_EQ(random.floatCalls, Calls(6, {-15.0f, 15.0f}));
}

TEST(SlotTurnsTest, RedrawForgetsEveryTurnAndDrawsAgainForTheNewCount) {
  ScriptedRandom random;
  for (float turn : {1.0f, 2.0f, 3.0f, 7.0f, 8.0f}) random.QueueFloat(turn);
  SlotTurns turns(10.0f, 3);
  turns.Redraw(3, true);
  EXPECT_EQ(turns.At(2), 3.0f);
  turns.Redraw(2, true);
  // Three draws for the first layout and two for the second, as drawing ahead stops at the new
  // count.
  EXPECT_EQ(random.floatCalls.size(), 5u);
  EXPECT_EQ(turns.At(0), 7.0f);
  EXPECT_EQ(turns.At(1), 8.0f);
  EXPECT_EQ(turns.At(2), 0.0f) << "the count shrank";
  EXPECT_EQ(random.floatCalls, Calls(5, {-10.0f, 10.0f}));
}

TEST(SlotTurnsTest, UnrandomisedOrWithoutSlotsEverySlotLiesUnturnedAndNothingIsDrawn) {
  ScriptedRandom random;  // fails the test on any draw
  SlotTurns turns(15.0f, 2);
  EXPECT_EQ(turns.At(0), 0.0f) << "before the first Redraw";
  turns.Redraw(5, false);
  for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(turns.At(slot), 0.0f);
  turns.Redraw(0, true);
  turns.Redraw(-3, true);
  EXPECT_EQ(turns.At(0), 0.0f);
  EXPECT_TRUE(random.floatCalls.empty());
}

}  // namespace
