/*
 * Tests the list helpers: summing, random and weighted choice, lookup with a fallback, building a
 * dictionary and flattening nested sequences. Where a result depends on chance, ScriptedRandom
 * supplies the draws and records the requested bounds, so exact boundaries can be tested; a few
 * tests use the seeded default source to check the distribution instead. The flattening tests
 * drive the iterator by hand where it matters at which step a missing inner sequence is noticed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "utility/ListExtension.h"
#include "utility/core/ScriptedRandom.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(ListExtensionSum, AddsIntegersInTwosComplementAndWrapsWithoutTrapping) {
  struct Case {
    std::vector<std::int32_t> list;
    std::int32_t expected;
  };
  // The row {kMax, kMax, 2} wraps on the way: kMax + kMax gives -2, and adding 2 gives 0. Signed
  // overflow is undefined in C++, so the sum cannot simply add int32 values.
  const Case cases[] = {
      {{}, 0}, {{1, 2, 3}, 6}, {{kMax, 1}, kMin}, {{kMin, -1}, kMax}, {{kMax, kMax, 2}, 0}, {{-7, 7}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListExtension::Sum(c.list), c.expected) << "list of " << c.list.size();
  }
}

TEST(ListExtensionSum, RoundsEveryFloatAdditionInIndexOrder) {
  // Exact or double accumulation would give 16777218 and 1; single precision step by step does not.
  EXPECT_EQ(ListExtension::Sum(std::vector<float>{16777216.0f, 1.0f, 1.0f}), 16777216.0f);
  // Neighbouring floats near 1e8 are 8 apart, so adding 1 there is lost. Here 1e8 + 1 stays 1e8
  // and the total is 0, whereas cancelling the large values first, as in the last of these three
  // sums, keeps the 1.
  EXPECT_EQ(ListExtension::Sum(std::vector<float>{1e8f, 1.0f, -1e8f}), 0.0f);
  EXPECT_EQ(ListExtension::Sum(std::vector<float>{1.0f, 1e8f, -1e8f}), 0.0f);
  EXPECT_EQ(ListExtension::Sum(std::vector<float>{1e8f, -1e8f, 1.0f}), 1.0f);
  EXPECT_EQ(ListExtension::Sum(std::vector<float>{}), 0.0f);
}

TEST(ListExtensionRandom, EmptyListGivesDefaultValueWithoutDrawing) {
  ScriptedRandom random;
  EXPECT_EQ(ListExtension::Random(std::vector<const int*>{}), nullptr);
  EXPECT_EQ(ListExtension::Random(std::vector<engine::Color>{}), engine::Color(0, 0, 0, 0));
  // Nothing was queued, so a draw would also have failed inside ScriptedRandom.
  EXPECT_TRUE(random.intCalls.empty());
  EXPECT_TRUE(random.floatCalls.empty());
}

TEST(ListExtensionRandom, DrawsOneIndexBelowCountAndReturnsThatElement) {
  ScriptedRandom random;
  const std::vector<engine::Color> colors{engine::Color::White(), engine::Color(1, 0, 0), engine::Color::Black()};
  // The queued draws are used in order: index 2 picks Black from the three colors, and index 0
  // picks the only string.
  random.QueueInt(2);
  random.QueueInt(0);
  EXPECT_EQ(ListExtension::Random(colors), engine::Color::Black());
  EXPECT_EQ(ListExtension::Random(std::vector<std::string>{"only"}), "only");
  // The upper bound is exclusive and equals the element count, so the last index can be drawn but
  // not the count itself.
  const std::vector<std::pair<int, int>> expected{{0, 3}, {0, 1}};
  EXPECT_EQ(random.intCalls, expected);
}

TEST(ListExtensionRandom, DefaultSourceReachesEveryElement) {
  // A fixed seed keeps the run repeatable; 300 draws over three elements make it practically
  // certain that all of them appear.
  engine::Random::Seed(7);
  const std::vector<int> list{10, 20, 30};
  std::map<int, int> seen;
  for (int i = 0; i < 300; ++i) ++seen[ListExtension::Random(list)];
  EXPECT_EQ(seen.size(), 3u);
}

// One weighted choice: the draw is fed in by hand, and listSize says how many of the test's
// letters form the list, so it may not exceed three.
struct WeightedCase {
  std::vector<float> weights;
  int listSize;
  float draw;
  int expectedIndex;
};

TEST(ListExtensionSelectWithProbably, WalksRunningSumsWithInclusiveBoundaries) {
  // The walk stops at the first running sum that is not below the draw. For weights 1, 0, 1 the
  // sums are 1, 1, 2: a draw of 1 stops at index 0, and a slightly larger one passes both sums of
  // 1 and stops at index 2. For weights 1, 1, 2 over two elements, a draw of 4 stops at weight
  // index 2, which is held to the last element, index 1.
  const WeightedCase cases[] = {
      {{1, 0, 1}, 3, 0.0f, 0},
      {{1, 0, 1}, 3, 1.0f, 0},  // the boundary goes to the earlier element, never to the weightless b
      {{1, 0, 1}, 3, 1.0000001f, 2},
      {{1, 0, 1}, 3, 2.0f, 2},
      {{0, 0, 0}, 3, 0.0f, 0},  // all weights 0: total 0, r 0, the first element
      {{1, 1}, 2, 1.0f, 0},
      {{1, 1, 2}, 2, 1.0f, 0},  // the weight past the list's end goes to its last element
      {{1, 1, 2}, 2, 1.5f, 1},
      {{1, 1, 2}, 2, 4.0f, 1},
      {{1}, 2, 1.0f, 0},  // a short weight list never lets the unweighted element win
      {{0.1f, 0.2f, 0.3f}, 3, 0.6f, 2},
  };
  const std::vector<char> list{'a', 'b', 'c'};
  for (const WeightedCase& c : cases) {
    ScriptedRandom random;
    random.QueueFloat(c.draw);
    const std::vector<char> items(list.begin(), list.begin() + c.listSize);
    EXPECT_EQ(ListExtension::SelectWithProbably(items, c.weights), list[c.expectedIndex])
        << "draw " << c.draw << " over " << c.weights.size() << " weights";
    ASSERT_EQ(random.floatCalls.size(), 1u);
    EXPECT_EQ(random.floatCalls[0].first, 0.0f);
    // The upper bound must be the same float total that Sum gives, including weights past the end
    // of the list.
    EXPECT_EQ(random.floatCalls[0].second, ListExtension::Sum(c.weights));
  }
}

TEST(ListExtensionSelectWithProbably, TrailingWeightMakesLastElementThreeTimesInFour) {
  engine::Random::Seed(11);
  const std::vector<char> list{'a', 'b'};
  int b = 0;
  constexpr int kDraws = 4000;
  // The weights total 4 and 'a' is chosen for draws up to 1, so 'b' gets the remaining 3 of 4.
  // With 4000 draws the standard deviation is about 0.007, which makes the tolerance of 0.03 more
  // than four deviations wide.
  for (int i = 0; i < kDraws; ++i) b += ListExtension::SelectWithProbably(list, {1, 1, 2}) == 'b';
  EXPECT_NEAR(static_cast<double>(b) / kDraws, 0.75, 0.03);
}

TEST(ListExtensionSelectWithProbably, RefusesEmptyListBeforeDrawing) {
  ScriptedRandom random;
  EXPECT_THROW(ListExtension::SelectWithProbably(std::vector<int>{}, {1.0f}), engine::ArgumentError);
  // The check on the list has to come before the draw, so a refused call leaves the random
  // sequence untouched.
  EXPECT_TRUE(random.floatCalls.empty());
}

TEST(ListExtensionSelectWithProbably, RefusesToReadAWeightThatIsNotThere) {
  {
    ScriptedRandom random;
    // Queued so that a draw made before the refusal does not itself fail the test.
    random.QueueFloat(0.0f);
    EXPECT_THROW(ListExtension::SelectWithProbably(std::vector<int>{1}, {}), engine::ArgumentError);
  }
  {
    ScriptedRandom random;  // a draw beyond the total runs the walk off the end of a short weight list
    random.QueueFloat(5.0f);
    EXPECT_THROW(ListExtension::SelectWithProbably(std::vector<int>{1, 2}, {1.0f}), engine::ArgumentError);
  }
}

TEST(ListExtensionGetOrNull, GivesDefaultOutsideTheList) {
  const std::vector<int> list{10, 20, 30};
  // The extreme indexes guard against range checks that compute with the index and overflow. The
  // fallback -99 is not in the list, so it cannot be mistaken for an element.
  const std::pair<std::int32_t, int> cases[] = {
      {-1, -99}, {kMin, -99}, {0, 10}, {2, 30}, {3, -99}, {kMax, -99},
  };
  for (const auto& [index, expected] : cases) {
    EXPECT_EQ(ListExtension::GetOrNull(list, index, -99), expected) << "index " << index;
  }
  EXPECT_EQ(ListExtension::GetOrNull(std::vector<int>{}, 0, 5), 5);
}

TEST(ListExtensionToDictionary, MapsEveryKeyToItsValue) {
  const std::vector<std::pair<std::string, int>> pairs{{"a", 1}, {"b", 2}};
  const auto dictionary = ListExtension::ToDictionary(pairs);
  EXPECT_EQ(dictionary.size(), 2u);
  EXPECT_EQ(dictionary.at("a"), 1);
  EXPECT_EQ(dictionary.at("b"), 2);

  // A map works as a source too, since its elements are key and value pairs.
  const std::map<int, std::string> ordered{{1, "x"}};
  EXPECT_EQ(ListExtension::ToDictionary(ordered).at(1), "x");
}

TEST(ListExtensionToDictionary, RefusesARepeatedKeyAndNamesIt) {
  const std::vector<std::pair<std::string, int>> pairs{{"k", 1}, {"k", 2}};
  try {
    ListExtension::ToDictionary(pairs);
    FAIL() << "a repeated key was accepted";
  } catch (const engine::ArgumentError& error) {
    // The message has to contain the offending key in single quotes.
    EXPECT_NE(std::string(error.what()).find("'k'"), std::string::npos) << error.what();
  }
}

TEST(ListExtensionToDictionary, RefusesANullPointerKey) {
  const int one = 1;
  // The null key comes second, so the check has to cover more than the first pair.
  const std::vector<std::pair<const int*, int>> pairs{{&one, 1}, {nullptr, 2}};
  EXPECT_THROW(ListExtension::ToDictionary(pairs), engine::ArgumentError);
}

// Walks a range from start to end into a vector. It takes the range by const reference, so the
// flattened view must be iterable while const.
template <class Range>
std::vector<int> Collect(const Range& range) {
  std::vector<int> out;
  for (int value : range) out.push_back(value);
  return out;
}

TEST(ListExtensionSelectMany, FlattensInnerSequencesInOrder) {
  const std::vector<std::vector<int>> source{{1, 2}, {}, {3}};
  const auto flat = ListExtension::SelectMany(source);
  static_assert(std::ranges::input_range<decltype(flat)>);
  EXPECT_EQ(Collect(flat), (std::vector<int>{1, 2, 3}));
}

// The view refers to its source, so a temporary source would dangle: it does not compile.
template <class Source>
concept Flattenable = requires(Source&& source) {
  ListExtension::SelectMany(std::forward<Source>(source));
};
// The reference type forwards an lvalue and is accepted; the plain type below forwards a temporary
// and must be rejected.
static_assert(Flattenable<const std::vector<std::vector<int>>&>);
static_assert(!Flattenable<std::vector<std::vector<int>>>);

// An empty inner sequence has no element to stop at, so the iterator must move past it at the
// start, in a row and at the end.
TEST(ListExtensionSelectMany, SkipsEmptySequencesAtEveryPosition) {
  const std::vector<std::vector<int>> empty;
  const std::vector<std::vector<int>> onlyEmpty{{}, {}};
  const std::vector<std::vector<int>> edges{{}, {4}, {}};
  EXPECT_TRUE(Collect(ListExtension::SelectMany(empty)).empty());
  EXPECT_TRUE(Collect(ListExtension::SelectMany(onlyEmpty)).empty());
  EXPECT_EQ(Collect(ListExtension::SelectMany(edges)), std::vector<int>{4});
}

TEST(ListExtensionSelectMany, ReadsTheSourceOnlyWhenEnumeratedAndAgainEachTime) {
  std::vector<std::vector<int>> source{{1}};
  const auto flat = ListExtension::SelectMany(source);
  // Growing the vector may move its elements, so the view must refer to the vector itself and not
  // to iterators taken when it was made.
  source.push_back({2, 3});
  EXPECT_EQ(Collect(flat), (std::vector<int>{1, 2, 3}));
  // The second enumeration sees the new content, which shows that the view keeps no results from
  // the first.
  source[0] = {9};
  EXPECT_EQ(Collect(flat), (std::vector<int>{9, 2, 3}));
}

TEST(ListExtensionSelectMany, MissingInnerSequenceFailsWhenTheEnumerationReachesIt) {
  const std::vector<int> first{1, 2};
  const std::vector<int> last{3};
  const std::vector<const std::vector<int>*> source{&first, nullptr, &last};
  const auto flat = ListExtension::SelectMany(source);  // making the view reads nothing

  std::vector<int> seen;
  auto it = flat.begin();
  seen.push_back(*it);
  ++it;
  seen.push_back(*it);
  // After 2 the first sequence is used up, so this increment moves on to the null entry. The error
  // comes at that point, after the valid values have been handed out.
  EXPECT_THROW(++it, engine::MissingReferenceError);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));

  const std::vector<std::shared_ptr<std::vector<int>>> leadingGap{nullptr};
  // Finding the first element already requires reading the null entry, so begin itself throws.
  EXPECT_THROW(ListExtension::SelectMany(leadingGap).begin(), engine::MissingReferenceError);
}

TEST(ListExtensionSelectMany, AcceptsSharedAndOptionalInnerSequences) {
  const std::vector<std::shared_ptr<std::vector<int>>> shared{std::make_shared<std::vector<int>>(std::vector<int>{5}),
                                                              std::make_shared<std::vector<int>>()};
  EXPECT_EQ(Collect(ListExtension::SelectMany(shared)), std::vector<int>{5});
  const std::vector<std::optional<std::vector<int>>> optional{std::vector<int>{6, 7}, std::nullopt};
  auto flat = ListExtension::SelectMany(optional);
  auto it = flat.begin();
  EXPECT_EQ(*it, 6);
  ++it;
  // An empty optional counts as missing, not as an empty sequence, so it is not skipped.
  EXPECT_THROW(++it, engine::MissingReferenceError);
}

}  // namespace
