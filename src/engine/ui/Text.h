#pragma once
// Text: a text label on a canvas. The line is drawn inside the element's rect, aligned to its
// left edge, centre or right edge.
//
// Scene data: the placement (UiElement.h), text, fontSize (pixels, default 28), color (default
// white), alignment (Left, Center, Right; default Left). A font size that is not a positive
// finite number is logged (naming the object and the field) and replaced by 28, at creation and
// in SetFontSize.
#include <string>

#include "engine/scene/Fields.h"
#include "engine/ui/UiElement.h"

namespace engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class Text final : public UiElement {
 public:
  static constexpr float kDefaultFontSize = 28.0f;

  /// The label's text (UTF-8); the reference is valid until the next SetText.
  const std::string& GetText() const { return text_; }
  /// Replaces the text; labels raise no notice (see InputField for one that does).
  void SetText(std::string text) { text_ = std::move(text); }
  /// Line height in pixels; a bad value is logged and replaced as above.
  float FontSize() const { return fontSize_; }
  void SetFontSize(float pixels);
  /// Colour of the glyphs, alpha included.
  engine::Color Color() const { return color_; }
  void SetColor(engine::Color color) { color_ = color; }
  /// Which edge of the rect (or its centre) the line is aligned to.
  TextAlignment Alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }

  template <class V>
  void Fields(V& v) {
    UiElement::Fields(v);
    v("text", text_);
    v("fontSize", fontSize_);
    v("color", color_);
    v("alignment", alignment_);
  }

 protected:
  void CheckFields() override;

 private:
  std::string text_;
  float fontSize_ = kDefaultFontSize;
  engine::Color color_ = engine::Color::White();
  TextAlignment alignment_ = TextAlignment::Left;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TextAlignment, {engine::TextAlignment::Left, "Left"},
                  {engine::TextAlignment::Center, "Center"}, {engine::TextAlignment::Right, "Right"})
