/*
 * Appends a translucent backdrop, a centred card and two lines of text to the overlay, in that
 * order so that each lies over the one before.
 */
#include "app/view/SdkScreen.h"

#include <algorithm>

namespace app {

void AddSdkScreen(DrawList& frame, int width, int height, const std::string& closeHint) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  frame.overlay.push_back(OverlayRect{{0, 0, w, h}, {0.05f, 0.07f, 0.12f, 0.82f}, RectShape::Square});
  // Leaves at least 20 pixels on each side: a 1280 x 720 drawable gets a 560 x 220 card at (360,
  // 250), while one 400 wide gets a 360 wide card.
  const float cardWidth = std::min(w - 40.0f, 560.0f), cardHeight = std::min(h - 40.0f, 220.0f);
  const ScreenRect card{(w - cardWidth) * 0.5f, (h - cardHeight) * 0.5f, cardWidth, cardHeight};
  frame.overlay.push_back(OverlayRect{card, {0.23f, 0.35f, 0.6f}, RectShape::Rounded, 18});

  OverlayText title;
  title.text = "Social network";
  title.sizePixels = 44;
  title.align = TextAlign::Center;
  title.position = {w * 0.5f, card.y + cardHeight * 0.22f};
  frame.overlay.push_back(title);
  OverlayText hint;
  hint.text = "The game is paused. Press " + closeHint + " to go back.";
  hint.sizePixels = 24;
  hint.align = TextAlign::Center;
  hint.color = {0.88f, 0.92f, 1.0f};
  hint.position = {w * 0.5f, card.y + cardHeight * 0.6f};
  frame.overlay.push_back(hint);
}

}  // namespace app
