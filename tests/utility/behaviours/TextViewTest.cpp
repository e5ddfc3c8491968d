/*
 * Runs one set of tests over four adapters that give labels and input fields a common text
 * interface with a change event. TextAdapterTest holds what applies to every adapter: finding the
 * component, failing without one and guarding the event object. Two derived suites cover the
 * difference in who raises the notice: label adapters raise it themselves in SetText, while
 * input-field adapters pass on the notice of the field. Each kind struct supplies the adapter
 * type, its target component and the field name that the shared tests need.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "support/FieldSetter.h"
#include "support/SceneFixture.h"
#include "utility/TextViews.h"

using engine::InputField;
using Vellicor::TextChangeEvent;

namespace {

// Adapter + component pairs; `kField` is the adapter's component field.
struct UiLabel {
  using Adapter = Vellicor::UiTextView;
  using Target = engine::Text;
  // Used both to set the reference by name and to look for the name in the error message, so it
  // must match the adapter's field exactly.
  static constexpr const char* kField = "ui";
};
struct WorldLabel {
  using Adapter = Vellicor::WorldTextView;
  using Target = engine::WorldText;
  static constexpr const char* kField = "ui";
};
struct FieldView {
  using Adapter = Vellicor::InputFieldView;
  using Target = InputField;
  static constexpr const char* kField = "ui";
};
struct FieldPresentation {
  using Adapter = Vellicor::InputFieldPresentation;
  using Target = InputField;
  // Differs from the other three kinds, which is why the shared tests take the name from the kind
  // instead of spelling it out.
  static constexpr const char* kField = "_ui";
};

template <class Kind>
class TextAdapterTest : public SceneTest {
 protected:
  using Adapter = typename Kind::Adapter;
  using Target = typename Kind::Target;

  /// Records every notice of `ev`.
  void Hear(TextChangeEvent& ev, std::vector<std::string>& into) {
    // The listener keeps a reference to the vector, so the vector must still exist whenever the
    // event is raised.
    ev.AddListener([&into](const std::string& text) { into.push_back(text); });
  }

  /// Puts text into the component as the scene data would, without any notice.
  static void Preset(Target& target, const std::string& text) {
    // SetText on an input field raises the field's own change notice, so the quiet setter is
    // needed here. The choice is made at compile time, because it depends on the target type.
    if constexpr (std::is_same_v<Target, InputField>) target.SetTextWithoutNotify(text);
    else target.SetText(text);
  }

  engine::SceneObject& object = scene.CreateObject("Label");
};

// --- every adapter: lookup, failures, the event object ---------------------------------------

using AllAdapters = ::testing::Types<UiLabel, WorldLabel, FieldView, FieldPresentation>;
TYPED_TEST_SUITE(TextAdapterTest, AllAdapters);

// In typed tests the fixture is a dependent base class, so its members need this-> and its member
// templates need the template keyword.
TYPED_TEST(TextAdapterTest, EmptyFieldIsFilledFromTheSameObjectOnFirstRead) {
  auto& adapter = this->object.template AddComponent<typename TestFixture::Adapter>();
  // Added after the adapter, so the adapter cannot have found it when it was created and must look
  // again on the first read.
  auto& target = this->object.template AddComponent<typename TestFixture::Target>();
  TestFixture::Preset(target, "Shelf");
  EXPECT_EQ(adapter.text(), "Shelf");
  adapter.SetTextWithoutNotify("Printer");
  // Reading the component directly shows that the write reached it and was not just stored in the
  // adapter.
  EXPECT_EQ(target.GetText(), "Printer");
}

TYPED_TEST(TextAdapterTest, ComponentSetInSceneDataIsUsedAndADestroyedOneIsReplacedByTheOwnObjects) {
  auto& own = this->object.template AddComponent<typename TestFixture::Target>();
  engine::SceneObject& elsewhere = this->scene.CreateObject("Elsewhere");
  auto& other = elsewhere.template AddComponent<typename TestFixture::Target>();
  auto& adapter = this->object.template AddComponent<typename TestFixture::Adapter>();
  // The adapter's own object has a suitable component too, so this also checks that an explicit
  // reference wins over the lookup.
  SetRef(adapter, TypeParam::kField, other);

  adapter.SetTextWithoutNotify("there");
  EXPECT_EQ(other.GetText(), "there");
  EXPECT_EQ(own.GetText(), "");

  // From here the stored reference points to a destroyed component. The adapter must treat that as
  // an empty field and fall back to the component on its own object.
  this->scene.Destroy(elsewhere);
  this->Frames(1);
  adapter.SetTextWithoutNotify("here");
  EXPECT_EQ(own.GetText(), "here");
}

TYPED_TEST(TextAdapterTest, MissingComponentFailsNamingTheObjectAndTheField) {
  auto& adapter = this->object.template AddComponent<typename TestFixture::Adapter>();
  try {
    adapter.SetText("x");
    // Reached only if SetText did not throw; without it a missing error would pass unnoticed.
    FAIL() << "expected MissingReferenceError";
  } catch (const engine::MissingReferenceError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("'Label'"), std::string::npos) << what;
    // The name is searched with its quotes, so 'ui' is not satisfied by a message that says '_ui'.
    EXPECT_NE(what.find(std::string("'") + TypeParam::kField + "'"), std::string::npos) << what;
  }
}

TYPED_TEST(TextAdapterTest, NoEventObjectIsRefusedAndTheHeldEventStays) {
  auto& adapter = this->object.template AddComponent<typename TestFixture::Adapter>();
  const std::shared_ptr<TextChangeEvent> held = adapter.onValueChanged();
  // The refusal has to come before the held event is replaced, or the next check would find it
  // gone.
  EXPECT_THROW(adapter.onValueChanged(nullptr), engine::ArgumentError);
  // Compares the shared pointers, so it must be the very same event object and not a fresh one.
  EXPECT_EQ(adapter.onValueChanged(), held);
}

// --- label adapters: they raise the notice themselves ----------------------------------------

template <class Kind>
class LabelViewTest : public TextAdapterTest<Kind> {};
using Labels = ::testing::Types<UiLabel, WorldLabel>;
TYPED_TEST_SUITE(LabelViewTest, Labels);

TYPED_TEST(LabelViewTest, SetTextNotifiesEveryTimeAndWithoutNotifyNever) {
  this->object.template AddComponent<typename TestFixture::Target>();
  auto& adapter = this->object.template AddComponent<typename TestFixture::Adapter>();
  std::vector<std::string> heard;
  this->Hear(*adapter.onValueChanged(), heard);

  adapter.SetText("10");
  adapter.SetText("10");  // the same text still notifies
  adapter.SetTextWithoutNotify("11");
  adapter.text("12");     // assigning the text is SetText
  // Four calls give three notices: the repeated "10" counts, and the quiet "11" is missing.
  EXPECT_EQ(heard, (std::vector<std::string>{"10", "10", "12"}));
  EXPECT_EQ(adapter.GetText(), "12");
}

TYPED_TEST(LabelViewTest, ReplacedEventIsRaisedInsteadOfTheOldOne) {
  this->object.template AddComponent<typename TestFixture::Target>();
  auto& adapter = this->object.template AddComponent<typename TestFixture::Adapter>();
  std::vector<std::string> oldHeard, newHeard;
  this->Hear(*adapter.onValueChanged(), oldHeard);
  auto replacement = std::make_shared<TextChangeEvent>();
  this->Hear(*replacement, newHeard);

  // Listeners are not carried over: they belong to the event object, so whoever subscribed to the
  // old one hears nothing more.
  adapter.onValueChanged(replacement);
  adapter.SetText("5");
  EXPECT_TRUE(oldHeard.empty());
  EXPECT_EQ(newHeard, std::vector<std::string>{"5"});
}

TYPED_TEST(LabelViewTest, FailingListenerReachesTheCallerAfterTheTextIsSet) {
  auto& target = this->object.template AddComponent<typename TestFixture::Target>();
  auto& adapter = this->object.template AddComponent<typename TestFixture::Adapter>();
  adapter.onValueChanged()->AddListener([](const std::string&) { throw std::runtime_error("listener"); });
  EXPECT_THROW(adapter.SetText("7"), std::runtime_error);
  // The text is written before the event is raised, so the exception leaves the new text in place.
  EXPECT_EQ(target.GetText(), "7");
}

// --- input-field adapters: they forward the field's own notice --------------------------------

template <class Kind>
class InputFieldAdapterTest : public TextAdapterTest<Kind> {};
using Fields = ::testing::Types<FieldView, FieldPresentation>;
TYPED_TEST_SUITE(InputFieldAdapterTest, Fields);

TYPED_TEST(InputFieldAdapterTest, NotifiesWhenTheFieldsTextChangesByTheAdapterOrByThePlayer) {
  // The field exists before the adapter here, which lets the adapter forward even an edit made
  // directly on the field.
  auto& field = this->object.template AddComponent<InputField>();
  auto& adapter = this->object.template AddComponent<typename TestFixture::Adapter>();
  std::vector<std::string> heard;
  this->Hear(*adapter.onValueChanged(), heard);

  field.SetText("typed");        // a player's edit, before any call on the adapter
  adapter.SetText("set");
  adapter.SetText("set");        // unchanged: the field raises nothing
  adapter.SetTextWithoutNotify("quiet");
  // The second "set" changes nothing, so the field stays silent and the adapter adds no notice of
  // its own, unlike the label adapters.
  EXPECT_EQ(heard, (std::vector<std::string>{"typed", "set"}));
  EXPECT_EQ(adapter.GetText(), "quiet");
}

TYPED_TEST(InputFieldAdapterTest, FieldSetInSceneDataForwardsFromCreationToTheEventHeldAtTheNotice) {
  engine::SceneObject& form = this->scene.CreateObject("Form");
  auto& field = form.template AddComponent<InputField>();
  // Keeps the adapter from starting up until its reference is set; otherwise it would be created
  // with an empty field.
  this->object.SetActive(false);
  auto& adapter = this->object.template AddComponent<typename TestFixture::Adapter>();
  SetRef(adapter, TypeParam::kField, field);
  this->object.SetActive(true);  // created as a scene load would create it

  std::vector<std::string> oldHeard, newHeard;
  this->Hear(*adapter.onValueChanged(), oldHeard);
  field.SetText("first");
  auto replacement = std::make_shared<TextChangeEvent>();
  this->Hear(*replacement, newHeard);
  // The adapter's link to the field stays as it is. The event is looked up at each notice, so
  // "second" goes to the replacement.
  adapter.onValueChanged(replacement);
  field.SetText("second");

  EXPECT_EQ(oldHeard, std::vector<std::string>{"first"});
  EXPECT_EQ(newHeard, std::vector<std::string>{"second"});
}

TYPED_TEST(InputFieldAdapterTest, FieldAddedAfterTheAdapterForwardsFromTheFirstOperation) {
  auto& adapter = this->object.template AddComponent<typename TestFixture::Adapter>();
  auto& field = this->object.template AddComponent<InputField>();
  std::vector<std::string> heard;
  // Fetching the event does not connect the adapter to the field, as the unheard edit below shows.
  this->Hear(*adapter.onValueChanged(), heard);

  field.SetText("unseen");
  // This first read finds the field and starts the forwarding. It returns the current text, but
  // the edit made earlier is not reported afterwards.
  EXPECT_EQ(adapter.GetText(), "unseen");
  field.SetText("seen");
  adapter.SetText("again");
  // "again" would appear twice if the adapter raised its own notice as well or had subscribed to
  // the field more than once.
  EXPECT_EQ(heard, (std::vector<std::string>{"seen", "again"})) << "each notice forwarded once";
}

}  // namespace
