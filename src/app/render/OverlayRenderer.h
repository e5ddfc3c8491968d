#pragma once
// Draws the 2D overlay of a DrawList with Dear ImGui's draw lists, inside one full-screen,
// transparent window that takes no input of its own, and reports button clicks.
#include <string>
#include <vector>

#include "app/platform/InputFrame.h"
#include "app/render/ButtonTracker.h"
#include "app/render/DrawList.h"

struct ImFont;

namespace app {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class OverlayRenderer {
 public:
  /// Creates the ImGui context and its OpenGL 3 back end in the current GL context, which must
  /// outlive this object. Loads the TrueType font at `fontPath`; when it cannot, logs a warning
  /// and draws with ImGui's built-in font. One overlay per process (ImGui's context is global).
  explicit OverlayRenderer(const std::string& fontPath = kDefaultFontPath);
  /// Shuts the back end down and destroys the ImGui context.
  ~OverlayRenderer();
  OverlayRenderer(const OverlayRenderer&) = delete;
  OverlayRenderer& operator=(const OverlayRenderer&) = delete;

  /// Draws `overlay`, laid out on a screen of `width` × `height` units, over the default
  /// framebuffer of `pixelWidth` × `pixelHeight` pixels (scaled to fill it), after the 3D view.
  /// Returns the ids of the buttons that `input`'s pointer events (in the same units) clicked this
  /// frame, in order.
  std::vector<int> Render(const std::vector<OverlayItem>& overlay, const InputFrame& input, int width, int height,
                          int pixelWidth, int pixelHeight, float deltaSeconds);

 private:
  ImFont* font_ = nullptr;
  ButtonTracker buttons_;
};

}  // namespace app
