/*
 * Calls Click directly on a button and reads back what the listeners wrote to a shared list of
 * strings. Both the order of that list and the result of Click matter: it returns true when the
 * click was taken and false when the button refused it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "support/SceneFixture.h"

using namespace engine;

class ButtonTest : public SceneTest {
 protected:
  // Members are initialised in declaration order, so the object must stay above the button that is
  // added to it.
  SceneObject& object = scene.CreateObject("buy");
  Button& button = object.AddComponent<Button>();
  std::vector<std::string> calls;
};

TEST_F(ButtonTest, ListenersRunInTheOrderAddedAndOneAddedTwiceRunsTwice) {
  auto a = [this] { calls.push_back("a"); };
  button.AddClickListener(a);
  button.AddClickListener([this] { calls.push_back("b"); });
  button.AddClickListener(a);
  button.AddClickListener(nullptr);
  EXPECT_TRUE(button.Click());
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));
  EXPECT_EQ(button.ClickListenerCount(), 3u) << "an empty function adds nothing";
}

TEST_F(ButtonTest, AButtonThatIsNotInteractableOrNotActiveTakesNoClick) {
  button.AddClickListener([this] { calls.push_back("click"); });
  button.SetInteractable(false);
  EXPECT_FALSE(button.Click());
  button.SetInteractable(true);
  // Interactable is switched back on first, so the second refusal comes from the inactive object
  // alone.
  object.SetActive(false);
  EXPECT_FALSE(button.Click());
  EXPECT_TRUE(calls.empty());
  object.SetActive(true);
  EXPECT_TRUE(button.Click());
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ButtonTest, AListenerAddedDuringAClickRunsFromTheNextClick) {
  button.AddClickListener([this] {
    calls.push_back("outer");
    // Every run of the outer listener adds one more inner. After two clicks two have been added,
    // but only the one from the first click has run.
    button.AddClickListener([this] { calls.push_back("inner"); });
  });
  button.Click();
  EXPECT_EQ(calls, (std::vector<std::string>{"outer"}));
  button.Click();
  EXPECT_EQ(calls, (std::vector<std::string>{"outer", "outer", "inner"}));
}

TEST_F(ButtonTest, AThrowingListenerEndsTheClickAndTheErrorReachesTheCaller) {
  button.AddClickListener([this] { calls.push_back("first"); });
  button.AddClickListener([] { throw std::runtime_error("no window canvas"); });
  button.AddClickListener([this] { calls.push_back("never"); });
  // The exception passes through Click unchanged. Listeners before the throwing one have already
  // run, and the ones after it are skipped.
  EXPECT_THROW(button.Click(), std::runtime_error);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}
