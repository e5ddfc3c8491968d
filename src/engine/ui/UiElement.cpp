/*
 * Keeps an element's placement values usable and turns them into a screen position and rect. The
 * setters and OnCreate pass values through the same checks, which log and replace bad ones, and
 * then lay out. Relayout finds the parent rect and walks the subtree; ScreenRect reads the
 * resulting Transform position back.
 */
#include "engine/ui/UiElement.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/detail/BadField.h"
#include "engine/ui/detail/UiLayout.h"

namespace engine {
namespace {

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

Vector2 FiniteOr(const Component& c, const char* field, Vector2 v, Vector2 fallback) {
  if (Finite(v)) return v;
  detail::ReportBadField(c, field, detail::Show(v), "it must be finite", detail::Show(fallback));
  return fallback;
}

// -50 gives 50; NaN or infinity gives 0.
float SaneExtent(float v) { return std::isfinite(v) ? std::fabs(v) : 0.0f; }

Vector2 SaneSize(const Component& c, Vector2 size) {
  const Vector2 sane{SaneExtent(size.x), SaneExtent(size.y)};
  if (!(Finite(size) && size.x >= 0 && size.y >= 0))
    detail::ReportBadField(c, "size", detail::Show(size), "a size must be finite and not negative pixels",
                           detail::Show(sane));
  return sane;
}

}  // namespace

void UiElement::SetAnchor(Vector2 anchor) {
  anchor_ = FiniteOr(*this, "anchor", anchor, {0.5f, 0.5f});
  // Before creation the value is only stored; OnCreate does the first layout.
  if (IsCreated()) Relayout();
}

void UiElement::SetPivot(Vector2 pivot) {
  pivot_ = FiniteOr(*this, "pivot", pivot, {0.5f, 0.5f});
  if (IsCreated()) Relayout();
}

void UiElement::SetOffset(Vector2 offset) {
  offset_ = FiniteOr(*this, "offset", offset, {0, 0});
  if (IsCreated()) Relayout();
}

void UiElement::SetSize(Vector2 size) {
  size_ = SaneSize(*this, size);
  // The position does not depend on the size, but the rects of the objects below do.
  if (IsCreated()) Relayout();
}

Vector2 UiElement::ScreenPosition() const {
  const Vector3 p = GetTransform().Position();
  return {p.x, p.y};
}

UiRect UiElement::ScreenRect() const {
  const Vector2 p = ScreenPosition();
  // Position (200, 100), pivot (0.5, 0.5) and size (100, 40) give the rect (150, 80, 100, 40).
  return {p.x - pivot_.x * size_.x, p.y - pivot_.y * size_.y, size_.x, size_.y};
}

void UiElement::Relayout() {
  if (const auto place = detail::PlaceOf(Object())) detail::LayoutTree(Object(), *place);
}

// Fields hands out the members directly, without the setters' checks, so they are checked here.
// Nothing is laid out yet: OnCreate does that once, after all fields are sound.
void UiElement::CheckPlacement() {
  anchor_ = FiniteOr(*this, "anchor", anchor_, {0.5f, 0.5f});
  pivot_ = FiniteOr(*this, "pivot", pivot_, {0.5f, 0.5f});
  offset_ = FiniteOr(*this, "offset", offset_, {0, 0});
  size_ = SaneSize(*this, size_);
}

void UiElement::OnCreate() {
  CheckPlacement();
  CheckFields();
  Relayout();
}

}  // namespace engine
