/*
 * Exercises the listener list of ChangeEvent and the equality of Action on which removal depends.
 * The fixture's recorders and the free function write to one shared call list, and Heard raises
 * the event and returns what that single notice produced. Later tests change the list, throw, or
 * destroy the event while a notice is running, which pins down that a notice works on the
 * listeners present when it began.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "utility/ChangeEvent.h"

namespace {

using Vellicor::Action;
using Vellicor::ChangeEvent;

// Records which listener heard what, in order.
struct Recorder {
  explicit Recorder(std::string name_, std::vector<std::string>* calls_) : name(std::move(name_)), calls(calls_) {}
  void OnChanged(const std::string& text) { calls->push_back(name + ":" + text); }
  // Takes its text by value, unlike the other two methods, so that Action is also tried with a
  // parameter type that is not a const reference.
  void OnOther(std::string text) { calls->push_back(name + "/other:" + text); }
  void OnConst(const std::string& text) const { calls->push_back(name + "/const:" + text); }
  std::string name;
  std::vector<std::string>* calls;
};

// A plain function carries no object, so it reaches the current test's call list through this
// pointer. It is set for the lifetime of the fixture; calling FreeListener outside that time would
// dereference null.
std::vector<std::string>* g_freeCalls = nullptr;
void FreeListener(const std::string& text) { g_freeCalls->push_back("free:" + text); }

class ChangeEventTest : public ::testing::Test {
 protected:
  ChangeEventTest() { g_freeCalls = &calls; }
  // Cleared because calls dies with the fixture and the pointer would otherwise dangle.
  ~ChangeEventTest() override { g_freeCalls = nullptr; }

  // Clears the list before raising the event, so the result holds one notice and not the ones
  // before it. If a listener throws, the exception passes through and nothing is returned.
  std::vector<std::string> Heard(const std::string& text) {
    calls.clear();
    ev.Invoke(text);
    return calls;
  }

  // Declared ahead of the recorders, which keep its address, so it is destroyed after them.
  std::vector<std::string> calls;
  Recorder a{"a", &calls};
  Recorder b{"b", &calls};
  ChangeEvent<std::string> ev;
};

using Calls = std::vector<std::string>;

TEST_F(ChangeEventTest, InvokeWithoutListenersDoesNothing) {
  EXPECT_TRUE(Heard("x").empty());
  // Removing from an event that has no listeners must be harmless.
  ev.RemoveListener(Action<std::string>(&a, &Recorder::OnChanged));
  EXPECT_TRUE(Heard("x").empty());
}

TEST_F(ChangeEventTest, ListenersRunInTheOrderAddedAndTwiceWhenAddedTwice) {
  // Starts with b so that the order of adding differs from the order in which the recorders are
  // declared.
  ev.AddListener(Action<std::string>(&b, &Recorder::OnChanged));
  ev.AddListener(Action<std::string>(&a, &Recorder::OnChanged));
  ev.AddListener(Action<std::string>(&b, &Recorder::OnChanged));
  EXPECT_EQ(Heard("x"), (Calls{"b:x", "a:x", "b:x"}));
}

TEST_F(ChangeEventTest, RemoveTakesOutOnlyTheMostRecentEqualAction) {
  ev.AddListener(Action<std::string>(&a, &Recorder::OnChanged));
  ev.AddListener(Action<std::string>(&b, &Recorder::OnChanged));
  ev.AddListener(Action<std::string>(&a, &Recorder::OnChanged));
  ev.RemoveListener(Action<std::string>(&a, &Recorder::OnChanged));  // a fresh but equal action
  // The list was a, b, a. Taking out the last a leaves a, b; taking out the first would leave b,
  // a, so the order shows which one went.
  EXPECT_EQ(Heard("x"), (Calls{"a:x", "b:x"}));
  ev.RemoveListener(Action<std::string>(&a, &Recorder::OnChanged));
  EXPECT_EQ(Heard("y"), (Calls{"b:y"}));
}

TEST_F(ChangeEventTest, RemovingAnAbsentOrEmptyActionChangesNothing) {
  ev.AddListener(Action<std::string>(&a, &Recorder::OnChanged));
  ev.RemoveListener(Action<std::string>(&b, &Recorder::OnChanged));  // other object
  ev.RemoveListener(Action<std::string>(&a, &Recorder::OnOther));    // other method
  ev.RemoveListener(Action<std::string>());
  // Empty actions must not be stored: if one were kept, the notice below would try to call it.
  ev.AddListener(Action<std::string>());
  ev.AddListener(nullptr);
  EXPECT_EQ(Heard("x"), (Calls{"a:x"}));
}

TEST_F(ChangeEventTest, PlusAndMinusReturnTheSameEventObject) {
  const Action<std::string> listener(&a, &Recorder::OnChanged);
  // The operators change ev in place and hand back a reference to it, so plus does not make a
  // separate event as it would for ordinary values.
  ChangeEvent<std::string>& added = ev + listener;
  EXPECT_EQ(&added, &ev);
  EXPECT_EQ(Heard("x"), (Calls{"a:x"}));
  ChangeEvent<std::string>& removed = ev - listener;
  EXPECT_EQ(&removed, &ev);
  EXPECT_TRUE(Heard("y").empty());
  ev += listener;
  ev += listener;
  // Two additions and one removal leave a single registration, hence one call below.
  ev -= listener;
  EXPECT_EQ(Heard("z"), (Calls{"a:z"}));
}

TEST(ActionIdentity, EqualWhenMadeFromTheSameOriginOnly) {
  std::vector<std::string> calls;
  Recorder a{"a", &calls};
  Recorder b{"b", &calls};
  auto lambda = [](const std::string&) {};
  // A lambda has no comparable origin, so an action made from one gets its own identity. Copies of
  // the action share that identity, while wrapping the same lambda twice gives two unequal
  // actions. To remove such a listener, keep the action or use a key.
  const Action<std::string> unique(lambda);
  // Both keys hold 0, so they differ by address alone; comparing the values would make the "other
  // key" row equal.
  const int keyA = 0;
  const int keyB = 0;

  struct Case {
    const char* what;
    Action<std::string> left, right;
    bool equal;
  };
  // With a key the callable plays no part in equality: the "same key" row pairs two different
  // lambdas and still expects true, and the "other key" row pairs the same lambda and expects
  // false.
  const Case cases[] = {
      {"same object and method", {&a, &Recorder::OnChanged}, {&a, &Recorder::OnChanged}, true},
      {"other object", {&a, &Recorder::OnChanged}, {&b, &Recorder::OnChanged}, false},
      {"other method", {&a, &Recorder::OnChanged}, {&a, &Recorder::OnOther}, false},
      {"same const method", {&a, &Recorder::OnConst}, {&a, &Recorder::OnConst}, true},
      {"same free function", {&FreeListener}, {FreeListener}, true},
      {"copies of one lambda action", unique, unique, true},
      {"two actions of the same lambda", {lambda}, {lambda}, false},
      {"same key", {&keyA, lambda}, {&keyA, [](const std::string&) {}}, true},
      {"other key", {&keyA, lambda}, {&keyB, lambda}, false},
      {"no action and no action", {}, {nullptr}, true},
      {"no action and a method", {}, {&a, &Recorder::OnChanged}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.left == c.right, c.equal) << c.what;
}

TEST(ActionIdentity, MethodActionFromDerivedAndBasePointerIsTheSame) {
  struct Base {
    virtual ~Base() = default;
    virtual void On(const int&) {}
  };
  struct Derived : Base {
    void On(const int&) override {}
  };
  Derived derived;
  Base* base = &derived;
  // Both actions name the same Base method on the same object, so the static type of the pointer
  // must not matter. Otherwise a listener added through one pointer type could not be removed
  // through the other.
  EXPECT_EQ(Action<int>(&derived, &Base::On), Action<int>(base, &Base::On));
}

TEST(ActionIdentity, NullObjectIsRefused) {
  Recorder* missing = nullptr;
  // The refusal happens while the action is being built, before any event is involved.
  EXPECT_THROW(Action<std::string>(missing, &Recorder::OnChanged), engine::ArgumentError);
}

TEST_F(ChangeEventTest, EveryKindOfActionIsCalledWithTheValue) {
  ev += Action<std::string>(&a, &Recorder::OnOther);
  ev += Action<std::string>(&a, &Recorder::OnConst);
  ev += Action<std::string>(&FreeListener);
  ev += [this](const std::string& text) { calls.push_back("lambda:" + text); };
  EXPECT_EQ(Heard("v"), (Calls{"a/other:v", "a/const:v", "free:v", "lambda:v"}));
}

TEST_F(ChangeEventTest, ListenerAddedDuringANoticeWaitsForTheNextOne) {
  const Action<std::string> late(&b, &Recorder::OnChanged);
  // The lambda holds its own copy of late and adds it again on each notice. During "2" a second
  // copy is added, but that one has to wait as well, so b is heard once.
  ev += [this, late](const std::string&) { ev.AddListener(late); };
  EXPECT_TRUE(Heard("1").empty());
  EXPECT_EQ(Heard("2"), (Calls{"b:2"}));
}

TEST_F(ChangeEventTest, ListenerRemovedDuringANoticeStillHearsThatNotice) {
  const Action<std::string> second(&b, &Recorder::OnChanged);
  // Registered ahead of second, so the removal happens before second's turn has come in the same
  // notice.
  ev += [this, second](const std::string&) { ev.RemoveListener(second); };
  ev += second;
  EXPECT_EQ(Heard("1"), (Calls{"b:1"}));
  EXPECT_TRUE(Heard("2").empty());
}

TEST_F(ChangeEventTest, ThrowingListenerEndsTheNoticeAndReachesTheCaller) {
  ev += Action<std::string>(&a, &Recorder::OnChanged);
  ev += [](const std::string&) { throw std::runtime_error("listener failed"); };
  ev += Action<std::string>(&b, &Recorder::OnChanged);
  // Calls Invoke directly, as Heard would return no list when the exception passes through it.
  EXPECT_THROW(ev.Invoke("x"), std::runtime_error);
  // The listener before the throwing one has run, and the one after it has not.
  EXPECT_EQ(calls, (Calls{"a:x"}));
}

TEST(ChangeEventLifetime, ListenerMayDestroyTheEventItIsRunningIn) {
  auto ev = std::make_unique<ChangeEvent<int>>();
  int heard = 0;
  *ev += [&](const int&) { ev.reset(); };
  *ev += [&](const int& value) { heard = value; };
  // The first listener frees the event while this call is still on the stack. For the second to
  // receive 4, Invoke must not read the event's own members once the listeners have started
  // running.
  ev->Invoke(4);
  EXPECT_EQ(ev, nullptr);
  EXPECT_EQ(heard, 4);
}

}  // namespace
