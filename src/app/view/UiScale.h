#pragma once
// The UI at every window size. The scene lays its UI out for a reference screen of 1280 × 720
// (UiSystem's default size); the window shows it scaled by the smaller of the two ratios between
// the window and that reference, as a canvas scaler matching the smaller side does. The scene
// therefore works on a screen of UI units — the window's size divided by that factor, so its
// anchors still reach the window's edges and corners — and the front end turns window pixels into
// those units on the way in (pointer positions) and back on the way out (drawing). The 3D view
// needs no such care: its projection depends on the aspect ratio alone, which both sizes share.
#include "app/platform/InputFrame.h"

namespace app {

struct UiScale {
  float pixelsPerUnit = 1.0f;  ///< window pixels per UI unit
  int width = 1, height = 1;   ///< the UI screen in units: what UiSystem and the main camera get
};

/// The scale for a drawable of `pixelWidth` × `pixelHeight` pixels (both at least 1).
UiScale UiScaleFor(int pixelWidth, int pixelHeight);

/// `input` with every position turned from window pixels into UI units.
InputFrame ToUiUnits(InputFrame input, const UiScale& scale);

}  // namespace app
