/*
 * Checks a product machine, which takes an input from a tray, moves it through the seek points,
 * destroys it, waits createTime, makes a product at the first deploy point, moves it through the
 * remaining ones and hands it to the output pile. Build assembles such a station from a Path, and
 * several tests then count frames between events to measure each phase. The machine runs one cycle
 * at a time, and a path it cannot follow ends the cycle with an error and leaves it busy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/production/ProductionFixture.h"
#include "game/zones/ProductMachine.h"

using namespace engine;

namespace {

// A printer: an input tray of blank books, an output pile of printed books, the machine between.
struct Station {
  CollectZone* tray = nullptr;
  ProductZone* pile = nullptr;
  ProductMachine* machine = nullptr;
};

// The points and times a station's machine gets. Each list of times must be at least as long as
// its list of points; deployTimes[0] needs its place although the product starts at deploy[0] and
// takes no step to get there.
struct Path {
  std::vector<Transform*> seek;
  std::vector<float> seekTimes;
  float createTime = 0.1f;
  std::vector<Transform*> deploy;
  std::vector<float> deployTimes;
};

class ProductMachineTest : public ProductionTest {
 protected:
  static constexpr Micros Ms = 1000;

  Transform& Point(Vector3 position, Vector3 euler = {}) {
    SceneObject& point = scene.CreateObject("point");
    point.GetTransform().SetPosition(position);
    point.GetTransform().SetEulerAngles(euler);
    return point.GetTransform();
  }
  // A vector of Transform pointers does not convert to a vector of Component pointers, so a new
  // one is built from the iterator range, converting pointer by pointer.
  static std::vector<Component*> Components(const std::vector<Transform*>& points) {
    return {points.begin(), points.end()};
  }

  /// A station at `at`; a path without deploy points gets one at the station.
  Station Build(Vector3 at, Path path, int pileCapacity = 10) {
    Station s;
    s.tray = &Tray(at + Vector3(0, 0, -3), 10, ItemType::BlankBook, {ItemType::BlankBook});
    s.pile = &Pile(at + Vector3(0, 0, 3), pileCapacity, false, 1.0f, ItemType::PrintedBook);
    SceneObject& body = scene.CreateObject("printer");
    body.GetTransform().SetPosition(at);
    s.machine = &body.AddComponent<ProductMachine>();
    SetRef(*s.machine, "collectZone", *s.tray);
    SetRef(*s.machine, "productZone", *s.pile);
    s.machine->createTime = path.createTime;
    SetField(*s.machine, "seekPositions", Components(path.seek));
    SetField(*s.machine, "seekTimes", path.seekTimes);
    SetField(*s.machine, "deployPositions", Components(path.deploy));
    SetField(*s.machine, "deployTimes", path.deployTimes);
    return s;
  }
  // With no seek points the input is destroyed without travelling, and with one deploy point the
  // product is handed over where it is made, so the time from destruction to hand-over is the
  // creation wait alone.
  Path OnePointPath(Vector3 at, float createTime) {
    return {.createTime = createTime, .deploy = {&Point(at)}, .deployTimes = {0.0f}};
  }
};

}  // namespace

TEST_F(ProductMachineTest, NoCycleBeginsWithAnEmptyTrayOrAFullOutputPileAndTheCheckRepeatsEveryFrame) {
  Station empty = Build({0, 0, 0}, OnePointPath({0, 0, 0}, 0.1f));
  Station blocked = Build({20, 0, 0}, OnePointPath({20, 0, 0}, 0.1f), 1);
  GrabbableItem& waiting = Stock(blocked.tray->bag.Get(), ItemType::BlankBook);
  Stock(blocked.pile->bag.Get(), ItemType::PrintedBook);
  Frames(60);
  EXPECT_EQ(empty.pile->bag->Count(), 0);
  EXPECT_EQ(blocked.tray->bag->Count(), 1);
  EXPECT_TRUE(waiting.IsAlive());
  EXPECT_EQ(Live<PrintedBook>(), 1);

  PopResult<> freed = blocked.pile->bag->TryPopItem();
  scene.Destroy(freed.item->Object());
  Frames(1);
  EXPECT_EQ(blocked.tray->bag->Count(), 0) << "the next frame's check takes the input";
  Frames(30);
  EXPECT_EQ(blocked.pile->bag->Count(), 1);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ProductMachineTest, ACycleMovesTheInputAlongItsPathThenMakesTheProductAndHandsItOver) {
  constexpr Micros Frame = 10 * Ms;
  Transform& a = Point({0, 0, 4}, {0, 90, 0});
  Transform& b = Point({0, 2, 4}, {0, 180, 0});
  Transform& c = Point({5, 0, 0}, {0, 45, 0});
  Transform& d = Point({5, 0, 3});
  Station s = Build({}, {.seek = {&a, &b}, .seekTimes = {0.2f, 0.2f}, .createTime = 0.1f, .deploy = {&c, &d},
                         .deployTimes = {7.0f, 0.2f}});
  // The machine waits, switched off, until the input has settled on the tray.
  s.machine->Object().SetActive(false);
  // Held through a Ref because the machine destroys the item during the test, and IsAlive must
  // still be answerable afterwards.
  Ref<GrabbableItem> input(Stock(s.tray->bag.Get(), ItemType::BlankBook));
  Frames(20, Frame);
  // Measured after settling, because the first step is interpolated from where the item lies when
  // the machine takes it.
  const Vector3 start = input->GetTransform().Position();
  s.machine->Object().SetActive(true);

  Frames(1, Frame);  // the machine takes the input; the tray is empty now, so the path starts at once
  EXPECT_EQ(s.tray->bag->Count(), 0);
  // The step to `a` takes 0.2 s, 20 frames of 10 ms, so 5 frames cover a quarter of it and 10 a
  // half.
  for (const float progress : {0.25f, 0.5f}) {
    Frames(5, Frame);
    EXPECT_EQ(input->GetTransform().Position(), Vector3::LerpUnclamped(start, a.Position(), progress)) << "linear";
  }
  Frames(10, Frame);
  EXPECT_EQ(input->GetTransform().Position(), a.Position());
  EXPECT_EQ(input->GetTransform().Rotation(), a.Rotation());

  int frames = 0;
  while (input.IsAlive() && ++frames < 100) Frames(1, Frame);
  EXPECT_NEAR(frames, 20, 1) << "the second step, then the input is destroyed";
  EXPECT_EQ(Live<BlankBook>(), 0);

  frames = 0;
  while (Live<PrintedBook>() == 0 && ++frames < 100) Frames(1, Frame);
  EXPECT_EQ(frames, 10) << "floor(0.1 * 1000) ms";
  PrintedBook* product = scene.FindFirst<PrintedBook>();
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(product->GetTransform().Position(), c.Position()) << "made at deployPositions[0]";
  EXPECT_EQ(product->GetTransform().Rotation(), c.Rotation());

  frames = 0;
  while (s.pile->bag->Count() == 0 && ++frames < 100) Frames(1, Frame);
  // Waiting out the 7 s of deployTimes[0] would run the loop to its limit of 100 frames; the 0.2 s
  // step to `d` takes 20.
  EXPECT_NEAR(frames, 20, 1) << "one output step; deployTimes[0] is never used";
  EXPECT_EQ(product->GetTransform().Position(), d.Position());
  EXPECT_TRUE(HeldBy(*product, s.pile->bag.Get()));
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ProductMachineTest, OneCycleRunsAtATimeAndAnInputWaitsForTheRestOfTheTrayToSettle) {
  constexpr Micros Frame = 10 * Ms;
  Station s = Build({}, OnePointPath({0, 0, 0}, 0.2f));
  s.machine->Object().SetActive(false);
  Ref<GrabbableItem> bottom(Stock(s.tray->bag.Get(), ItemType::BlankBook));
  Ref<GrabbableItem> top(Stock(s.tray->bag.Get(), ItemType::BlankBook));
  Frames(20, Frame);  // both settle on the tray
  s.machine->Object().SetActive(true);

  // The first frame at which each event is seen; -1 marks one not seen yet, so later frames do not
  // overwrite it. Expected here: top gone about frame 11, first product about 31, bottom taken in
  // that frame or the next, second product 20 frames after that.
  int topGone = -1, firstHanded = -1, bottomTaken = -1, bottomGone = -1, secondHanded = -1;
  for (int frame = 1; frame <= 100; ++frame) {
    Frames(1, Frame);
    if (topGone < 0 && !top.IsAlive()) topGone = frame;
    if (firstHanded < 0 && s.pile->bag->Count() == 1) firstHanded = frame;
    if (bottomTaken < 0 && s.tray->bag->Count() == 0) bottomTaken = frame;
    if (bottomGone < 0 && !bottom.IsAlive()) bottomGone = frame;
    if (secondHanded < 0 && s.pile->bag->Count() == 2) secondHanded = frame;
    if (frame == 1) {
      EXPECT_EQ(s.tray->bag->Count(), 1) << "the topmost input is taken at once";
    }
  }
  EXPECT_NEAR(topGone, 1 + 10, 1) << "it stays on the tray while the item below settles, 0.1 s";
  EXPECT_EQ(firstHanded - topGone, 20) << "floor(0.2 * 1000) ms";
  EXPECT_GE(bottomTaken, firstHanded) << "no second cycle while the first runs";
  EXPECT_LE(bottomTaken, firstHanded + 1);
  EXPECT_EQ(bottomGone, bottomTaken) << "the last input of the tray goes on at once";
  EXPECT_EQ(secondHanded - bottomGone, 20);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ProductMachineTest, TheCreationWaitIsTheTimeInWholeMillisecondsRoundedDown) {
  struct Case {
    float createTime;
    float multiplier;
    int expectedMs;
  };
  // 1.5 s / 1.75 is stored as 0.85714287 s; times 1000 in single precision, rounded down.
  // 1.5 s / 1.6 is 0.9375 s: 937.5 ms, rounded down. 0.009 s is stored as 0.0089999996 s, whose
  // single-precision product with 1000 is exactly 9.
  const std::vector<Case> cases{
      {1.5f, 1.0f, 1500}, {1.5f, 1.75f, 857}, {0.3f, 1.0f, 300}, {1.5f, 1.6f, 937}, {0.009f, 1.0f, 9}};
  std::vector<Station> stations;
  std::vector<Ref<GrabbableItem>> inputs;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Vector3 at{30.0f * static_cast<float>(i), 0, 0};
    stations.push_back(Build(at, OnePointPath(at, cases[i].createTime)));
    // Set before the first frame, so the first cycle already waits the divided time: 1.5 / 1.75 s
    // gives 857 ms.
    stations.back().machine->SetTimeMultiply(cases[i].multiplier);
    inputs.emplace_back(Stock(stations.back().tray->bag.Get(), ItemType::BlankBook));
  }
  std::vector<int> destroyedAt(cases.size(), -1);
  std::vector<int> handedAt(cases.size(), -1);
  // Frames are 1 ms here, so a difference of frame numbers is a wait in milliseconds. The 2000
  // frames leave room for the longest wait, 1500.
  for (int frame = 0; frame < 2000; ++frame) {
    Frames(1, Ms);
    for (std::size_t i = 0; i < cases.size(); ++i) {
      if (destroyedAt[i] < 0 && !inputs[i].IsAlive()) destroyedAt[i] = frame;
      if (handedAt[i] < 0 && stations[i].pile->bag->Count() == 1) handedAt[i] = frame;
    }
  }
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(handedAt[i] - destroyedAt[i], cases[i].expectedMs)
        << cases[i].createTime << " s at multiplier " << cases[i].multiplier;
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ProductMachineTest, TimeMultiplyUndoesTheOldMultiplierThenDividesByTheNewOne) {
  Station s = Build({}, {.seek = {&Point({0, 0, 1}), &Point({0, 0, 2})}, .seekTimes = {0.3f, 0.7f},
                         .createTime = 1.5f, .deploy = {&Point({1, 0, 0}), &Point({2, 0, 0})},
                         .deployTimes = {0.0f, 0.45f}});
  ProductMachine& m = *s.machine;
  EXPECT_FLOAT_EQ(m.TimeMultiply(), 1.0f);
  m.SetTimeMultiply(2.0f);
  EXPECT_FLOAT_EQ(m.TimeMultiply(), 2.0f);
  EXPECT_FLOAT_EQ(m.createTime, 0.75f);
  // Exact comparison works here because halving floats of this size changes only the exponent; the
  // values after the next change are compared with a tolerance.
  EXPECT_EQ(ReadFloats(m, "seekTimes"), (std::vector<float>{0.15f, 0.35f}));
  EXPECT_EQ(ReadFloats(m, "deployTimes"), (std::vector<float>{0.0f, 0.225f}));
  // Undoing 2 gives 0.75 * 2 = 1.5, and dividing by 1 leaves it there; without the undo createTime
  // would stay at 0.75.
  m.SetTimeMultiply(1.0f);
  EXPECT_FLOAT_EQ(m.createTime, 1.5f);
  const std::vector<float> seek = ReadFloats(m, "seekTimes");
  ASSERT_EQ(seek.size(), 2u);
  EXPECT_FLOAT_EQ(seek[0], 0.3f);
  EXPECT_FLOAT_EQ(seek[1], 0.7f);

  // Not kept apart, the times would be lost for good to a zero or non-finite multiplier.
  for (const float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    // NaN compares false with every number, so a test for `<= 0` alone would not catch it. The
    // refusal must come before any time is changed, as the next two checks show.
    EXPECT_THROW(m.SetTimeMultiply(bad), ArgumentError) << bad;
    EXPECT_FLOAT_EQ(m.TimeMultiply(), 1.0f);
    EXPECT_FLOAT_EQ(m.createTime, 1.5f);
  }
}

namespace {

struct SetUpErrorCase {
  const char* name;
  const char* fragment;  // what the error line names
  // Changes a valid path before the station is built from it.
  std::function<void(Path&)> spoil;
  int productsLeft = 0;  // a product made before the error stays where it stopped
  ItemType product = ItemType::PrintedBook;
};

class ProductMachineSetUpErrorTest : public ProductMachineTest, public ::testing::WithParamInterface<SetUpErrorCase> {};

}  // namespace

TEST_P(ProductMachineSetUpErrorTest, EndsTheCycleWithAnErrorLineAndNoFurtherCycleBegins) {
  const SetUpErrorCase& c = GetParam();
  Path path{.seek = {&Point({0, 0, 1}), &Point({0, 0, 2})}, .seekTimes = {0.05f, 0.05f}, .createTime = 0.1f,
            .deploy = {&Point({1, 0, 0}), &Point({2, 0, 0})}, .deployTimes = {0.0f, 0.05f}};
  c.spoil(path);
  Station s = Build({}, path);
  SetField(*s.machine, "productItemType", c.product);
  Stock(s.tray->bag.Get(), ItemType::BlankBook, 2);
  // The steps and waits of the unspoiled path add up to 0.05 + 0.05 + 0.1 + 0.05 = 0.25 s, so
  // within 2 s a machine that was free again would take the second input.
  Seconds(2);
  EXPECT_EQ(log.Count(LogLevel::Error, c.fragment), 1) << ::testing::PrintToString(log.Texts(LogLevel::Error));
  EXPECT_EQ(Errors(), 1);
  EXPECT_EQ(s.tray->bag->Count(), 1) << "the machine stays busy: the second input is never taken";
  // A product is left only when the error comes after creation: with deployTimes one short, it is
  // made at deploy[0] and stops there because the step to deploy[1] has no time.
  EXPECT_EQ(Live<PrintedBook>(), c.productsLeft);
  EXPECT_EQ(s.pile->bag->Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProductMachineSetUpErrorTest,
    ::testing::Values(SetUpErrorCase{"seekTimesShorterThanItsPath", "seekTimes", [](Path& p) { p.seekTimes.pop_back(); }},
                      SetUpErrorCase{"deployTimesShorterThanItsPath", "deployTimes",
                                     [](Path& p) { p.deployTimes.pop_back(); }, 1},
                      SetUpErrorCase{"noDeployPositions", "deployPositions",
                                     [](Path& p) {
                                       // Both lists are emptied so that their lengths still agree
                                       // and the missing first point is what gets reported.
                                       p.deploy.clear();
                                       p.deployTimes.clear();
                                     }},
                      SetUpErrorCase{"negativeCreateTime", "createTime", [](Path& p) { p.createTime = -0.5f; }},
                      SetUpErrorCase{"noTemplateForTheProduct", "Money", [](Path&) {}, 0, ItemType::Money}),
    [](const auto& param) { return std::string(param.param.name); });
