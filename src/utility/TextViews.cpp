#include "utility/TextViews.h"

#include <memory>

#include "engine/core/Errors.h"
#include "engine/scene/SceneObject.h"

namespace Vellicor {
namespace {

// The component lookup: an empty or dead field is filled from the adapter's own object, and keeps
// what it found, none included.
template <class C>
C* LookUp(engine::Component& self, engine::Ref<C>& field) {
  if (!field.IsAlive()) field = engine::Ref<C>(self.GetComponent<C>());
  return field.TryGet();
}

template <class C>
C& Require(engine::Component& self, engine::Ref<C>& field, const char* fieldName, const char* componentName) {
  if (C* found = LookUp(self, field)) return *found;
  throw engine::MissingReferenceError(self.TypeName() + " on '" + self.Object().Name() + "': field '" + fieldName +
                                      "' is empty and the object has no " + componentName + "; add a " +
                                      componentName + " to the object or set '" + fieldName + "' in the scene data");
}

// Hooks `field`'s value-changed notice to the adapter's onValueChanged, once per field. The input
// field offers no way to remove a listener, so the hook outlives a destroyed adapter or a field the
// adapter stopped using: it then does nothing.
template <class Adapter>
void ForwardNotices(Adapter& self, engine::InputField& field, engine::Ref<engine::InputField>& forwarded) {
  if (forwarded.TryGet() == &field) return;
  forwarded = engine::Ref<engine::InputField>(field);
  Adapter* adapter = &self;
  const engine::Ref<engine::InputField>* current = &forwarded;
  const engine::InputField* source = &field;
  field.OnValueChanged().AddListener(
      [life = self.WeakSelf(), adapter, current, source](const std::string& text) {
        const auto keep = life.lock();  // `adapter` and `current` live while this does
        if (!keep || adapter->IsDestroyed() || current->Raw() != source) return;
        const std::shared_ptr<TextChangeEvent> ev = adapter->onValueChanged();  // the one held now
        ev->Invoke(text);
      });
}

}  // namespace

// --- UiTextView ------------------------------------------------------------------------------

engine::Text& UiTextView::UI() { return Require(*this, ui, "ui", "Text"); }

void UiTextView::SetText(const std::string& text) {
  UI().SetText(text);
  onValueChanged()->Invoke(text);
}

void UiTextView::SetTextWithoutNotify(const std::string& text) { UI().SetText(text); }

std::string UiTextView::GetText() { return UI().GetText(); }

// --- WorldTextView ---------------------------------------------------------------------------

engine::WorldText& WorldTextView::UI() { return Require(*this, ui, "ui", "WorldText"); }

void WorldTextView::SetText(const std::string& text) {
  UI().SetText(text);
  onValueChanged()->Invoke(text);
}

void WorldTextView::SetTextWithoutNotify(const std::string& text) { UI().SetText(text); }

std::string WorldTextView::GetText() { return UI().GetText(); }

// --- InputFieldView --------------------------------------------------------------------------

engine::InputField& InputFieldView::UI() {
  engine::InputField& field = Require(*this, ui, "ui", "InputField");
  ForwardNotices(*this, field, _forwarded);
  return field;
}

void InputFieldView::OnCreate() {
  if (engine::InputField* field = LookUp(*this, ui)) ForwardNotices(*this, *field, _forwarded);
}

void InputFieldView::SetText(const std::string& text) { UI().SetText(text); }

void InputFieldView::SetTextWithoutNotify(const std::string& text) { UI().SetTextWithoutNotify(text); }

std::string InputFieldView::GetText() { return UI().GetText(); }

// --- InputFieldPresentation ------------------------------------------------------------------

engine::InputField& InputFieldPresentation::UI() {
  engine::InputField& field = Require(*this, _ui, "_ui", "InputField");
  ForwardNotices(*this, field, _forwarded);
  return field;
}

void InputFieldPresentation::OnCreate() {
  if (engine::InputField* field = LookUp(*this, _ui)) ForwardNotices(*this, *field, _forwarded);
}

void InputFieldPresentation::SetText(const std::string& text) { UI().SetText(text); }

void InputFieldPresentation::SetTextWithoutNotify(const std::string& text) { UI().SetTextWithoutNotify(text); }

std::string InputFieldPresentation::GetText() { return UI().GetText(); }

}  // namespace Vellicor
