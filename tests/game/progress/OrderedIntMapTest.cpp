/*
 * Checks a string-to-integer map that remembers the order in which its keys first arrived. KeysOf
 * walks the map to expose that order to the tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/progress/OrderedIntMap.h"

namespace {

std::vector<std::string> KeysOf(const OrderedIntMap& map) {
  std::vector<std::string> keys;
  for (const auto& entry : map) keys.push_back(entry.key);
  return keys;
}

TEST(OrderedIntMap, NewKeysGoToTheEndAndRewrittenKeysKeepTheirPlace) {
  OrderedIntMap map;
  map.Set("Tutorial", 5);
  map.Set("Money", 120);
  // Tutorial takes the new value 6 but stays first. The empty string added next is a key like the
  // others.
  map.Set("Tutorial", 6);
  map.Set("", 1);
  EXPECT_EQ(KeysOf(map), (std::vector<std::string>{"Tutorial", "Money", ""}));
  EXPECT_EQ(map.Get("Tutorial", 0), 6);
  EXPECT_EQ(map.Get("", 0), 1);
}

TEST(OrderedIntMap, ReadingAMissingKeyGivesTheDefaultAndAddsNothing) {
  OrderedIntMap map;
  map.Set("Money", 3);
  EXPECT_EQ(map.Get("money", 7), 7);  // keys are case-sensitive
  // A prefix of a stored key is no match, and a miss gives a null pointer.
  EXPECT_EQ(map.Find("Mone"), nullptr);
  EXPECT_FALSE(map.Contains("money"));
  EXPECT_EQ(map.Count(), 1u);
}

TEST(OrderedIntMap, EqualityCountsOrder) {
  OrderedIntMap ab;
  ab.Set("a", 1);
  ab.Set("b", 2);
  OrderedIntMap ba;
  ba.Set("b", 2);
  ba.Set("a", 1);
  OrderedIntMap copy = ab;
  EXPECT_TRUE(copy == ab);
  // The same pairs in another order are not equal.
  EXPECT_FALSE(ab == ba);
  copy.Set("a", 9);
  EXPECT_EQ(ab.Get("a", 0), 1) << "a copy must not share storage";
}

}  // namespace
