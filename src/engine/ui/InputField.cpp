/*
 * Stores the field's text, notifying listeners of changes, and validates its font size.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/detail/BadField.h"

namespace engine {

void InputField::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  const std::string now = text_;  // a listener may set the text again
  onValueChanged_.Invoke(now);
}

void InputField::SetFontSize(float pixels) {
  fontSize_ = detail::PositiveOr(*this, "fontSize", pixels, kDefaultFontSize, "pixels");
}

// Sends the stored size through the setter, so scene data gets the same check.
void InputField::CheckFields() { SetFontSize(fontSize_); }

}  // namespace engine
