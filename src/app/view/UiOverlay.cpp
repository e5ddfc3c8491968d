/*
 * Turns the scene's UI model into the flat list of overlay items a frame draws, and leads an id
 * back to its engine button. Add works out the world labels first, then walks the canvases in draw
 * order, appending their elements and noting the rects that cover the view, and last slips the
 * surviving labels in beneath them. It also replaces both maps: ids_ carries button ids over to
 * the next Add, and buttons_ is what ButtonFor and Click look in until then.
 */
#include "app/view/UiOverlay.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "app/view/DisplayColor.h"
#include "app/view/LineOfSight.h"
#include "engine/core/Log.h"
#include "engine/rendering/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldText.h"

namespace app {
namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

ScreenRect ToScreen(const engine::UiRect& r) { return {r.x, r.y, r.width, r.height}; }

// Scales the alpha instead of setting it: 0.8 faded by 0.5 gives 0.4.
engine::Color WithAlpha(engine::Color c, float alpha) {
  c.a *= alpha;
  return c;
}

// One line of `size` pixels inside `rect`, aligned as the label asks and centred vertically.
OverlayText Label(const ScreenRect& rect, std::string text, float size, engine::Color color,
                  engine::TextAlignment alignment) {
  OverlayText label;
  label.text = std::move(text);
  label.sizePixels = size;
  label.color = DisplayColor(color);
  // The position's y is the top of the line: size 20 in a rect at y 100 of height 50 starts at
  // 115. A line taller than the rect sticks out equally above and below.
  const float top = rect.y + (rect.height - size) * 0.5f;
  // The position's x is the anchor that goes with align: the rect's left edge, middle or right
  // edge. The two must change together.
  switch (alignment) {
    case engine::TextAlignment::Left: label.position = {rect.x, top}; label.align = TextAlign::Left; break;
    case engine::TextAlignment::Center:
      label.position = {rect.x + rect.width * 0.5f, top};
      label.align = TextAlign::Center;
      break;
    case engine::TextAlignment::Right:
      label.position = {rect.x + rect.width, top};
      label.align = TextAlign::Right;
      break;
  }
  return label;
}

// A gold coin filling the smaller side of `rect`: a rim, a face and an embossed mark.
void AddCoin(const ScreenRect& rect, float alpha, DrawList& frame) {
  // A 60 × 40 rect gets a coin 40 across, centred, with 10 left free on either side.
  const float side = std::min(rect.width, rect.height);
  const engine::Vector2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
  auto disc = [&](float diameter, engine::Color color) {
    frame.overlay.push_back(OverlayRect{{centre.x - diameter * 0.5f, centre.y - diameter * 0.5f, diameter, diameter},
                                        WithAlpha(color, alpha), RectShape::Circle});
  };
  // Appended from back to front, as later items lie on top: for a side of 50 the rim is 50 across,
  // the face 40 and the mark 30 high.
  disc(side, {0.80f, 0.55f, 0.10f});
  disc(side * 0.8f, {1.0f, 0.80f, 0.22f});
  OverlayText mark;
  mark.text = "$";
  mark.sizePixels = side * 0.6f;
  mark.position = {centre.x, centre.y - mark.sizePixels * 0.5f};
  mark.align = TextAlign::Center;
  mark.color = WithAlpha({0.80f, 0.55f, 0.10f}, alpha);
  frame.overlay.push_back(mark);
}

void AddImage(const engine::Image& image, DrawList& frame) {
  const ScreenRect rect = ToScreen(image.ScreenRect());
  const engine::Color color = DisplayColor(image.Color());
  // An icon takes only the alpha of the image's colour; its tint and its shape are ignored.
  if (image.Icon() == "coin") {
    AddCoin(rect, color.a, frame);
    return;
  }
  OverlayRect fill{rect, color, RectShape::Square};
  if (image.Shape() == engine::ImageShape::Rounded) {
    fill.shape = RectShape::Rounded;
    // A quarter of the smaller side: 80 × 40 gives a radius of 10.
    fill.cornerRadius = std::min(rect.width, rect.height) * 0.25f;
  } else if (image.Shape() == engine::ImageShape::Circle) {
    fill.shape = RectShape::Circle;
  }
  frame.overlay.push_back(fill);
}

void AddInputField(const engine::InputField& field, DrawList& frame) {
  const ScreenRect rect = ToScreen(field.ScreenRect());
  frame.overlay.push_back(OverlayRect{rect, {1, 1, 1, 0.95f}, RectShape::Rounded, 6});
  // The margin shrinks with narrow fields so that the text keeps at least 80% of the width: 200
  // wide gives 12, 80 wide gives 8 and leaves 64.
  const float inset = std::min(12.0f, rect.width * 0.1f);
  frame.overlay.push_back(Label({rect.x + inset, rect.y, rect.width - 2 * inset, rect.height}, field.GetText(),
                                field.FontSize(), {0.1f, 0.1f, 0.1f}, engine::TextAlignment::Left));
}

// World texts face the camera: a line of `size` metres at depth z shows size × focal ÷ z units.
// Those hidden behind something of the world are left out.
std::vector<OverlayText> WorldLabels(const engine::Scene& scene, const DrawList& frame) {
  std::vector<OverlayText> labels;
  const engine::Camera* camera = engine::Camera::Main(scene);
  if (camera == nullptr) return labels;
  // The distance, in screen units, at which the view's height fills the field of view. With a
  // height of 720 and 60 degrees it is 360 / 0.577, about 624, so a 0.5 m text 10 m away is drawn
  // about 31 units high.
  const float focal =
      0.5f * static_cast<float>(camera->ViewportHeight()) / std::tan(0.5f * camera->FieldOfView() * kDegreesToRadians);
  for (const engine::WorldText* text : scene.FindAll<engine::WorldText>()) {
    if (text->GetText().empty()) continue;
    const engine::Vector3 at = text->GetTransform().Position();
    const engine::Vector3 screen = camera->WorldToScreenPoint(at);
    // Must come before the division by screen.z: with a positive near plane it keeps zero and
    // negative depths out.
    if (screen.z < camera->NearClip()) continue;  // behind the camera or too close to read
    // Last of the checks because it may go through every mesh of the frame for a single label.
    if (IsHidden(frame.meshes, frame.camera.position, at)) continue;
    OverlayText label;
    label.text = text->GetText();
    label.sizePixels = text->Size() * focal / screen.z;
    // Lifted by half the line so that the projected point falls on the middle of the text, not on
    // its top.
    label.position = {screen.x, screen.y - label.sizePixels * 0.5f};
    label.align = TextAlign::Center;
    label.color = DisplayColor(text->Color());
    label.dropShadow = true;
    labels.push_back(label);
  }
  return labels;
}

// About the rect a centred line covers; the overlay's font is a little narrower on average.
ScreenRect RoughBounds(const OverlayText& label) {
  // Counts characters, not bytes, so that "é" (two bytes) does not widen the estimate.
  std::size_t glyphs = 0;
  for (unsigned char c : label.text) glyphs += (c & 0xC0) != 0x80;  // UTF-8 lead bytes
  const float width = static_cast<float>(glyphs) * label.sizePixels * 0.62f;
  // Takes position.x as the middle, so it fits centred labels only: "abc" of size 20 at x 100 is
  // 37.2 wide and spans 81.4 to 118.6.
  return {label.position.x - width * 0.5f, label.position.y, width, label.sizePixels};
}

// The comparisons are strict, so rects that merely share an edge do not overlap.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

// One object may carry several buttons, so the key pairs its id with the button's place among
// them.
int UiOverlay::IdOf(const engine::Button& button, std::map<std::pair<std::uint64_t, int>, int>& seen) {
  int index = 0;
  for (const engine::Button* other : button.Object().GetComponents<engine::Button>()) {
    if (other == &button) break;
    ++index;
  }
  const std::pair<std::uint64_t, int> key{button.Object().Id(), index};
  auto known = ids_.find(key);
  // Looks in the previous Add's ids_ while filling `seen` for the next, which is why the two stay
  // separate until Add ends. nextId_ only grows, so a forgotten id is not handed to another
  // button.
  const int id = known != ids_.end() ? known->second : nextId_++;
  seen[key] = id;
  return id;
}

void UiOverlay::Add(const engine::Scene& scene, DrawList& frame) {
  const std::vector<OverlayText> labels = WorldLabels(scene, frame);
  // An index, not an iterator, because the appends below may reallocate the overlay.
  const std::size_t underCanvases = frame.overlay.size();
  std::vector<ScreenRect> panels;  // what the canvases lay over the view

  std::map<std::pair<std::uint64_t, int>, int> seen;
  std::map<int, engine::Ref<engine::Button>> buttons;
  const engine::UiSystem* ui = scene.FindSystem<engine::UiSystem>();
  // Without a UiSystem the world labels are still added, and both maps end up empty.
  if (ui != nullptr) {
    for (const engine::CanvasLayer& layer : ui->DrawOrder()) {
      for (engine::UiElement* element : layer.elements) {
        // Texts add no rect to `panels`, so a bare text does not remove a world label beneath it.
        // Elements of a kind not listed here draw nothing.
        if (const auto* text = dynamic_cast<const engine::Text*>(element)) {
          frame.overlay.push_back(Label(ToScreen(text->ScreenRect()), text->GetText(), text->FontSize(), text->Color(),
                                        text->Alignment()));
        } else if (const auto* image = dynamic_cast<const engine::Image*>(element)) {
          AddImage(*image, frame);
          panels.push_back(ToScreen(image->ScreenRect()));
        } else if (auto* button = dynamic_cast<engine::Button*>(element)) {
          OverlayButton drawn;
          drawn.id = IdOf(*button, seen);
          drawn.rect = ToScreen(button->ScreenRect());
          drawn.label = button->Label();
          drawn.color = DisplayColor(button->Color());
          drawn.labelColor = DisplayColor(button->LabelColor());
          // 42% of the height within limits: 60 gives 25.2, 20 is raised to 12 and 200 is cut to
          // 48.
          drawn.labelSizePixels = std::clamp(drawn.rect.height * 0.42f, 12.0f, 48.0f);
          drawn.cornerRadius = std::min(12.0f, std::min(drawn.rect.width, drawn.rect.height) * 0.25f);
          drawn.interactable = button->IsInteractable();
          frame.overlay.push_back(drawn);
          panels.push_back(drawn.rect);
          // Recorded even when not interactable, as Button::Click itself ignores such a click.
          buttons[drawn.id] = engine::Ref<engine::Button>(button);
        } else if (const auto* field = dynamic_cast<const engine::InputField*>(element)) {
          AddInputField(*field, frame);
          panels.push_back(ToScreen(field->ScreenRect()));
        } else if (const auto* stick = dynamic_cast<const engine::Joystick*>(element)) {
          if (stick->IsPressed()) {
            frame.overlay.push_back(OverlayJoystick{stick->BasePosition(), stick->Radius(), stick->KnobPosition()});
          }
        }
      }
    }
  }
  // World labels belong to the 3D view: under every canvas, and gone where a panel of one lies
  // over them, so none shows through a window or mingles with the UI's own text.
  std::vector<OverlayItem> shown;
  for (const OverlayText& label : labels) {
    const ScreenRect bounds = RoughBounds(label);
    // A label goes as a whole as soon as its estimated bounds touch into one panel; it is not
    // clipped.
    if (std::none_of(panels.begin(), panels.end(), [&](const ScreenRect& p) { return Overlap(bounds, p); }))
      shown.emplace_back(label);
  }
  // With 2 items present before Add, 5 from the canvases and 3 labels, the labels take places 2 to
  // 4 and the canvas items move to 5 to 9.
  frame.overlay.insert(frame.overlay.begin() + static_cast<std::ptrdiff_t>(underCanvases), shown.begin(), shown.end());

  // Ids of buttons gone from the screen are forgotten; a button shown again gets a new one.
  ids_ = std::move(seen);
  buttons_ = std::move(buttons);
}

engine::Button* UiOverlay::ButtonFor(int id) const {
  auto it = buttons_.find(id);
  // Null both for an id the last Add did not draw and for a button destroyed since, so callers
  // must check.
  return it == buttons_.end() ? nullptr : it->second.TryGet();
}

void UiOverlay::Click(int id) const {
  engine::Button* button = ButtonFor(id);
  if (button == nullptr) return;
  // Copied before the click, since a listener may destroy the button and the error line still
  // needs its name.
  const std::string name = button->Object().Name();
  try {
    button->Click();
  } catch (const std::exception& e) {
    engine::Log::Error("Button \"" + name + "\": a click listener failed: " + e.what());
  }
}

}  // namespace app
