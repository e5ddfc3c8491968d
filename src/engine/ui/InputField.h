#pragma once
// InputField: an editable line of text on a canvas. The front end shows it and hands the
// player's edits to SetText, so they raise the value-changed notice like any notifying set.
//
// The notice is raised only when the text changes: SetText with the text already there does
// nothing, as the usual UI toolkits behave. SetTextWithoutNotify never raises it. Listeners get
// the new text; see ListenerList.h for their order and errors (a failing listener's error reaches
// the caller of SetText, after the text was set).
//
// Scene data: the placement (UiElement.h), text, fontSize (pixels, default 28; not a positive
// finite number: logged and replaced by 28, at creation and in SetFontSize).
#include <string>

#include "engine/ui/ListenerList.h"
#include "engine/ui/UiElement.h"

namespace engine {

class InputField final : public UiElement {
 public:
  static constexpr float kDefaultFontSize = 28.0f;
  using ValueChanged = ListenerList<const std::string&>;

  /// The current text (UTF-8); the reference is valid until the text is set again.
  const std::string& GetText() const { return text_; }
  /// Sets the text and, when it changed, raises the value-changed notice with it.
  void SetText(std::string text);
  /// Sets the text without any notice.
  void SetTextWithoutNotify(std::string text) { text_ = std::move(text); }
  /// The value-changed notice; add listeners with OnValueChanged().AddListener(...). Lives as long
  /// as the field; listeners are not copied when the field is cloned.
  ValueChanged& OnValueChanged() { return onValueChanged_; }

  /// Line height in pixels; a bad value is logged and replaced as above.
  float FontSize() const { return fontSize_; }
  void SetFontSize(float pixels);

  template <class V>
  void Fields(V& v) {
    UiElement::Fields(v);
    v("text", text_);
    v("fontSize", fontSize_);
  }

 protected:
  void CheckFields() override;

 private:
  std::string text_;
  float fontSize_ = kDefaultFontSize;
  ValueChanged onValueChanged_;
};

}  // namespace engine
