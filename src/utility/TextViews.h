#pragma once
// The concrete text adapters, one per text component:
//   UiTextView              a UI text label (engine::Text), field `ui`;
//   WorldTextView           a text object in the 3D scene (engine::WorldText), field `ui`;
//   InputFieldView          a text input field (engine::InputField), field `ui`;
//   InputFieldPresentation  a text input field under ITextPresentation, field `_ui`.
//
// Component lookup: every operation goes through the component field. When the field is empty or
// its component has been destroyed, the component of that kind on the adapter's own object is
// looked up and stored (an empty result too); a live component is used as it is. When there is
// none, the operation throws engine::MissingReferenceError naming the adapter's object and field,
// and nothing is set or raised.
//
// Notices: UiTextView and WorldTextView raise onValueChanged on every SetText (and text
// assignment), after the text is set, even when the text did not change. The input-field adapters
// forward the input field's own value-changed notice instead: SetText goes through the field's
// notifying setter, which raises it only when the text changed, and the player's edits raise it
// too. Forwarding starts when the adapter is created (or, when no field can be found then, at the
// first operation that finds one) and follows every field the adapter comes to use, whether set in
// the scene data or looked up; each notice raises the event onValueChanged holds at that moment.
#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"  // Ref<> fields need the object to instantiate
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "utility/TextView.h"

namespace Vellicor {

class UiTextView : public TextView {
 public:
  UiTextView() = default;
  /// Sets the label's text, then raises onValueChanged with it (always).
  void SetText(const std::string& text) override;
  void SetTextWithoutNotify(const std::string& text) override;
  std::string GetText() override;

  template <class V>
  void Fields(V& v) {
    v("ui", ui);
  }

 private:
  engine::Text& UI();
  engine::Ref<engine::Text> ui;
};

class WorldTextView : public TextView {
 public:
  WorldTextView() = default;
  /// Sets the world text, then raises onValueChanged with it (always).
  void SetText(const std::string& text) override;
  void SetTextWithoutNotify(const std::string& text) override;
  std::string GetText() override;

  template <class V>
  void Fields(V& v) {
    v("ui", ui);
  }

 private:
  engine::WorldText& UI();
  engine::Ref<engine::WorldText> ui;
};

class InputFieldView : public TextView {
 public:
  InputFieldView() = default;
  /// Sets the field's text through its notifying setter (a notice only when the text changed).
  void SetText(const std::string& text) override;
  /// Sets the field's text through its silent setter.
  void SetTextWithoutNotify(const std::string& text) override;
  std::string GetText() override;
  /// Starts forwarding the field's notices when a field can be found.
  void OnCreate() override;

  template <class V>
  void Fields(V& v) {
    v("ui", ui);
  }

 private:
  engine::InputField& UI();
  engine::Ref<engine::InputField> ui;
  engine::Ref<engine::InputField> _forwarded;  // the field whose notices reach onValueChanged
};

class InputFieldPresentation : public TextPresentation {
 public:
  InputFieldPresentation() = default;
  /// Sets the field's text through its notifying setter (a notice only when the text changed).
  void SetText(const std::string& text) override;
  /// Sets the field's text through its silent setter.
  void SetTextWithoutNotify(const std::string& text) override;
  std::string GetText() override;
  /// Starts forwarding the field's notices when a field can be found.
  void OnCreate() override;

  template <class V>
  void Fields(V& v) {
    v("_ui", _ui);
  }

 private:
  engine::InputField& UI();
  engine::Ref<engine::InputField> _ui;
  engine::Ref<engine::InputField> _forwarded;
};

}  // namespace Vellicor
