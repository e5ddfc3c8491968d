/*
 * Follows one input field through a series of edits and records every notice in a list. Two
 * listeners are attached, so a single change adds two entries, in the order the listeners were
 * added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/InputField.h"
#include "support/SceneFixture.h"

using namespace engine;

class InputFieldTest : public SceneTest {};

TEST_F(InputFieldTest, NotifiesOnlyWhenItsTextChangesAndNeverThroughTheSilentSetter) {
  InputField& field = scene.CreateObject("name").AddComponent<InputField>();
  std::vector<std::string> notices;
  field.OnValueChanged().AddListener([&](const std::string& text) { notices.push_back(text); });
  field.OnValueChanged().AddListener([&](const std::string& text) { notices.push_back("again " + text); });

  field.SetText("Ada");
  EXPECT_EQ(notices, (std::vector<std::string>{"Ada", "again Ada"}));
  field.SetText("Ada");
  EXPECT_EQ(notices.size(), 2u) << "the same text raises no notice";

  // The silent setter still replaces the stored text, which is why setting "Grace" again below
  // counts as no change.
  field.SetTextWithoutNotify("Grace");
  EXPECT_EQ(field.GetText(), "Grace");
  EXPECT_EQ(notices.size(), 2u);
  field.SetText("Grace");
  EXPECT_EQ(notices.size(), 2u) << "compared with the text as it stands, however it was set";
  // Clearing the text is a change like any other, and listeners receive the empty string.
  field.SetText("");
  EXPECT_EQ(notices, (std::vector<std::string>{"Ada", "again Ada", "", "again "}));
}
