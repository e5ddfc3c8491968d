#pragma once
// Easing curves. The game uses one default ease for every tween (Tween::DefaultEase, OutQuad:
// quick start, soft landing, which suits items flying onto a stack) and Linear where asked.
namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InOutSine };

/// Maps progress t in [0, 1] to eased progress; Evaluate(e, 0) == 0 and Evaluate(e, 1) == 1.
float Evaluate(Ease ease, float t);

}  // namespace engine
