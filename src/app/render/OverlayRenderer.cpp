/*
 * Turns a list of rectangles, texts, buttons and joysticks into ImGui draw-list calls and issues
 * them through ImGui's OpenGL 3 back end. Render first gives the frame's pointer events to the
 * button tracker, then opens one ImGui frame and paints the items in list order, so later items
 * cover earlier ones. The helpers keep no state: the draw list, and the font where text is drawn,
 * are passed in. Coordinates stay in overlay units until the back end scales them to pixels.
 */
#include "app/render/OverlayRenderer.h"

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <stdexcept>

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "engine/core/Log.h"

namespace app {
namespace {

// Text is drawn at any size from one atlas baked this large: downscaling stays crisp, and the
// biggest labels (the money counter) need little upscaling.
constexpr float kAtlasPixels = 48.0f;

// Latin with its accents, the general punctuation (the ellipsis of "Loading…", dashes, quotes)
// and the currency signs; ImGui's default stops after Latin-1.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x017F, 0x2000, 0x206F, 0x20A0, 0x20CF, 0};

ImU32 ToImGui(const engine::Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

engine::Color Shade(const engine::Color& c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

ImVec2 Min(const ScreenRect& r) { return {r.x, r.y}; }
ImVec2 Max(const ScreenRect& r) { return {r.x + r.width, r.y + r.height}; }

void DrawText(ImDrawList& list, ImFont* font, const OverlayText& text) {
  // FLT_MAX and a wrap width of 0 mean no limit and no wrapping, so lines break at newlines alone.
  // Alignment shifts the whole block by its measured width: text 100 wide, centred on x = 640,
  // starts at 590. The position's y is the top of the text in each case.
  const ImVec2 size = font->CalcTextSizeA(text.sizePixels, FLT_MAX, 0.0f, text.text.c_str());
  ImVec2 at{text.position.x, text.position.y};
  if (text.align == TextAlign::Center) at.x -= size.x * 0.5f;
  if (text.align == TextAlign::Right) at.x -= size.x;
  if (text.dropShadow) {
    // The shadow grows with the text but never gets thinner than one unit: size 48 gives 3, size
    // 12 gives 1. It is drawn before the text so that it lies beneath, and its alpha follows the
    // text's so both fade together.
    const float offset = std::max(1.0f, text.sizePixels / 16.0f);
    list.AddText(font, text.sizePixels, {at.x + offset, at.y + offset},
                 ToImGui({0.0f, 0.0f, 0.0f, 0.45f * text.color.a}), text.text.c_str());
  }
  list.AddText(font, text.sizePixels, at, ToImGui(text.color), text.text.c_str());
}

void DrawRect(ImDrawList& list, const OverlayRect& rect) {
  const ImU32 color = ToImGui(rect.color);
  switch (rect.shape) {
    case RectShape::Square: list.AddRectFilled(Min(rect.rect), Max(rect.rect), color); break;
    case RectShape::Rounded: list.AddRectFilled(Min(rect.rect), Max(rect.rect), color, rect.cornerRadius); break;
    case RectShape::Circle:
      // The shorter side sets the diameter, so an 80 × 60 rectangle holds a centred circle of
      // radius 30.
      list.AddCircleFilled({rect.rect.x + rect.rect.width * 0.5f, rect.rect.y + rect.rect.height * 0.5f},
                           std::min(rect.rect.width, rect.rect.height) * 0.5f, color);
      break;
  }
}

void DrawButton(ImDrawList& list, ImFont* font, const OverlayButton& button, bool pressed) {
  // A darker lip under the face gives the button depth; pressing sinks the face onto the lip.
  // A button that takes no press is drawn flat and faded.
  const float lip = button.interactable ? std::min(6.0f, button.rect.height * 0.1f) : 0.0f;
  const float sink = pressed ? lip : 0.0f;
  const float fade = button.interactable ? 1.0f : 0.5f;
  const ScreenRect& r = button.rect;
  engine::Color face = pressed ? Shade(button.color, 0.9f) : button.color;
  face.a *= fade;
  if (lip > 0) list.AddRectFilled({r.x, r.y + lip}, Max(r), ToImGui(Shade(button.color, 0.7f)), button.cornerRadius);
  // The face keeps its height and just moves. With height 50 the lip is 5: at rest the face spans
  // 0 to 45 over a lip spanning 5 to 50, and when pressed it spans 5 to 50 and covers the lip.
  list.AddRectFilled({r.x, r.y + sink}, {r.x + r.width, r.y + r.height - lip + sink}, ToImGui(face),
                     button.cornerRadius);
  OverlayText label;
  label.text = button.label;
  label.sizePixels = button.labelSizePixels;
  label.color = button.labelColor;
  label.color.a *= fade;
  label.align = TextAlign::Center;
  // Centres one line of text on the face, taking the font size as the line's height, and follows
  // the sink. Height 50, lip 5 and size 20 put the label 12.5 below the top of the face.
  label.position = {r.x + r.width * 0.5f, r.y + sink + (r.height - lip - button.labelSizePixels) * 0.5f};
  DrawText(list, font, label);
}

void DrawJoystick(ImDrawList& list, const OverlayJoystick& stick) {
  const ImVec2 centre{stick.center.x, stick.center.y};
  list.AddCircleFilled(centre, stick.radius, ToImGui({0.1f, 0.1f, 0.1f, 0.22f}), 48);
  list.AddCircle(centre, stick.radius, ToImGui({1.0f, 1.0f, 1.0f, 0.7f}), 48, 3.0f);
  const ImVec2 knob{stick.knob.x, stick.knob.y};
  const float knobRadius = stick.radius * 0.42f;
  // The knob's shadow, 3 units lower, has to come before the knob to lie under it.
  list.AddCircleFilled({knob.x, knob.y + 3.0f}, knobRadius, ToImGui({0.0f, 0.0f, 0.0f, 0.25f}), 40);
  list.AddCircleFilled(knob, knobRadius, ToImGui({1.0f, 1.0f, 1.0f, 0.92f}), 40);
}

}  // namespace

OverlayRenderer::OverlayRenderer(const std::string& fontPath) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the overlay has no layout worth remembering
  io.LogFilename = nullptr;
  std::error_code ignored;
  // Checked first because ImGui treats a missing font file as a usage error and may assert. The
  // error_code overload keeps a failed lookup from throwing; it then counts as no file.
  if (std::filesystem::is_regular_file(fontPath, ignored)) {
    ImFontConfig config;
    config.OversampleH = 2;
    // ImGui keeps the pointer to the glyph ranges until the atlas is built, so that array must
    // have static lifetime; the config is copied and may be local.
    font_ = io.Fonts->AddFontFromFileTTF(fontPath.c_str(), kAtlasPixels, &config, kGlyphRanges);
  }
  if (font_ == nullptr) {
    engine::Log::Warning("OverlayRenderer: cannot load the font '" + fontPath +
                         "'; drawing with the built-in font (install fonts-dejavu-core)");
    font_ = io.Fonts->AddFontDefault();
  }
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    // The destructor does not run when a constructor throws, so the context has to be destroyed
    // here.
    ImGui::DestroyContext();
    throw std::runtime_error(
        "OverlayRenderer: ImGui's OpenGL 3 back end failed to start; is a 3.3 core context current?");
  }
}

OverlayRenderer::~OverlayRenderer() {
  // The back end keeps its data in the ImGui context, so it must shut down while that context
  // still exists.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext();
}

std::vector<int> OverlayRenderer::Render(const std::vector<OverlayItem>& overlay, const InputFrame& input, int width,
                                         int height, int pixelWidth, int pixelHeight, float deltaSeconds) {
  // Runs before the size check, so the tracker receives the pointer events even in a frame that
  // draws nothing, and before the drawing, so the pressed look reflects this frame's events.
  std::vector<int> clicked = buttons_.Update(input.pointerEvents, overlay);
  if (width <= 0 || height <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return clicked;

  ImGuiIO& io = ImGui::GetIO();
  // For example, 1280 × 720 units on 1920 × 1080 pixels give a framebuffer scale of 1.5 on both
  // axes. The early return above keeps the divisors from being zero.
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  // The back end scales the geometry and the clip rects by this to reach the framebuffer's pixels.
  io.DisplayFramebufferScale = ImVec2(static_cast<float>(pixelWidth) / static_cast<float>(width),
                                      static_cast<float>(pixelHeight) / static_cast<float>(height));
  io.DeltaTime = std::max(deltaSeconds, 1e-4f);  // ImGui refuses a zero step
  io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);      // clicks are ours (ButtonTracker), not ImGui's

  // From here each NewFrame needs its Render below, so any early exit belongs above this line.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::Begin("##overlay", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoInputs |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav);
  ImDrawList& list = *ImGui::GetWindowDrawList();
  // Replaces the window's own clip rectangle with the full screen; it must be popped before End.
  list.PushClipRectFullScreen();
  const std::optional<int> pressed = buttons_.PressedButton();
  for (const OverlayItem& item : overlay) {
    if (const auto* rect = std::get_if<OverlayRect>(&item)) {
      DrawRect(list, *rect);
    } else if (const auto* text = std::get_if<OverlayText>(&item)) {
      DrawText(list, font_, *text);
    } else if (const auto* button = std::get_if<OverlayButton>(&item)) {
      // An empty optional compares unequal to any id, so no button looks pressed when none is
      // held.
      DrawButton(list, font_, *button, pressed == button->id);
    } else if (const auto* stick = std::get_if<OverlayJoystick>(&item)) {
      DrawJoystick(list, *stick);
    }
  }
  list.PopClipRect();
  ImGui::End();
  // The count must match the two PushStyleVar calls above.
  ImGui::PopStyleVar(2);
  ImGui::Render();
  // Up to here the calls have just recorded geometry; this one issues the OpenGL drawing and needs
  // the context current.
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  return clicked;
}

}  // namespace app
