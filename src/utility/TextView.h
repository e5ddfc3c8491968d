#pragma once
// One face over the platform's text components: read the text, set it with or without a change
// notice, and listen to its changes. ITextView and ITextPresentation are the same seven
// operations under two names; TextView and TextPresentation are their twin scene-behaviour bases,
// and TextViews.h has the concrete adapters. Main thread only.
//
// The change notice is an event object the adapter shares: onValueChanged() hands out the event
// held now, and onValueChanged(event) puts another one in its place (the adapter then raises that
// one; listeners of the old one no longer hear it). An adapter never holds "no event": giving it
// none is refused.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "utility/ChangeEvent.h"

namespace Vellicor {

using TextChangeEvent = ChangeEvent<std::string>;

class ITextView {
 public:
  virtual ~ITextView() = default;
  /// GetText().
  virtual std::string text() = 0;
  /// SetText(value): assigning the text notifies exactly where SetText does.
  virtual void text(const std::string& value) = 0;
  /// The event raised on changes; never null.
  virtual std::shared_ptr<TextChangeEvent> onValueChanged() const = 0;
  /// Replaces the event; engine::ArgumentError (nothing replaced) for a null one.
  virtual void onValueChanged(std::shared_ptr<TextChangeEvent> ev) = 0;
  /// Sets the text and notifies.
  virtual void SetText(const std::string& text) = 0;
  /// Sets the text without a notice.
  virtual void SetTextWithoutNotify(const std::string& text) = 0;
  /// The current text.
  virtual std::string GetText() = 0;
};

/// The same operations as ITextView, for presentation-side code.
class ITextPresentation {
 public:
  virtual ~ITextPresentation() = default;
  virtual std::string text() = 0;
  virtual void text(const std::string& value) = 0;
  virtual std::shared_ptr<TextChangeEvent> onValueChanged() const = 0;
  virtual void onValueChanged(std::shared_ptr<TextChangeEvent> ev) = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual void SetTextWithoutNotify(const std::string& text) = 0;
  virtual std::string GetText() = 0;
};

namespace detail {

/// What the twins share: the event, and text as GetText / SetText.
template <class Interface>
class TextAdapter : public engine::Component, public Interface {
 public:
  std::string text() final { return this->GetText(); }
  void text(const std::string& value) final { this->SetText(value); }
  std::shared_ptr<TextChangeEvent> onValueChanged() const final { return _ev; }
  void onValueChanged(std::shared_ptr<TextChangeEvent> ev) final;

 protected:
  TextAdapter() = default;
  /// The event held at this moment.
  TextChangeEvent& Event() const { return *_ev; }

 private:
  std::shared_ptr<TextChangeEvent> _ev = std::make_shared<TextChangeEvent>();
};

extern template class TextAdapter<ITextView>;
extern template class TextAdapter<ITextPresentation>;

}  // namespace detail

/// Base of the view-side text adapters.
class TextView : public detail::TextAdapter<ITextView> {
 protected:
  TextView() = default;
};

/// Base of the presentation-side text adapters.
class TextPresentation : public detail::TextAdapter<ITextPresentation> {
 protected:
  TextPresentation() = default;
};

}  // namespace Vellicor
