#pragma once
// Button: a push button on a canvas, drawn as its rect in `color` with its label centred.
// The front end (or a test) calls Click() when the player presses and releases on it; use
// UiSystem::FindButtonAt to find the button under a screen point.
//
// Scene data: the placement (UiElement.h), label, interactable (default true), color (default
// white), labelColor (default black).
#include <functional>
#include <string>

#include "engine/ui/ListenerList.h"
#include "engine/ui/UiElement.h"

namespace engine {

class Button final : public UiElement {
 public:
  /// The label drawn centred on the button; the reference is valid until the next SetLabel.
  const std::string& Label() const { return label_; }
  void SetLabel(std::string label) { label_ = std::move(label); }
  /// A button that is not interactable takes no click and is skipped by FindButtonAt.
  bool IsInteractable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  /// Fill colour and label colour, alpha included.
  engine::Color Color() const { return color_; }
  void SetColor(engine::Color color) { color_ = color; }
  engine::Color LabelColor() const { return labelColor_; }
  void SetLabelColor(engine::Color color) { labelColor_ = color; }

  /// Appends a click listener (see ListenerList.h: in order added, twice added runs twice); it
  /// stays for the button's life. Listeners are not copied when the button is cloned.
  void AddClickListener(std::function<void()> listener) { onClick_.AddListener(std::move(listener)); }
  /// Drops every click listener; a click under way finishes with the ones it started with.
  void RemoveAllClickListeners() { onClick_.RemoveAllListeners(); }
  /// Number of click listeners.
  std::size_t ClickListenerCount() const { return onClick_.Count(); }

  /// A click: runs the listeners in order and returns true when the button is interactable and
  /// its object active; otherwise nothing runs and it returns false. A listener that throws ends
  /// the click there and the error reaches the caller (the front end logs it).
  bool Click();

  template <class V>
  void Fields(V& v) {
    UiElement::Fields(v);
    v("label", label_);
    v("interactable", interactable_);
    v("color", color_);
    v("labelColor", labelColor_);
  }

 private:
  std::string label_;
  bool interactable_ = true;
  engine::Color color_ = engine::Color::White();
  engine::Color labelColor_ = engine::Color::Black();
  ListenerList<> onClick_;
};

}  // namespace engine
