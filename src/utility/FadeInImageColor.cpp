/*
 * Checks the two scene fields, then hides the image and hands its original alpha to a single
 * engine fade as the target.
 */
#include "utility/FadeInImageColor.h"

#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/ImageFade.h"

namespace Vellicor {

void FadeInImageColor::OnStart() {
  engine::Image* target = image.TryGet();
  if (!target) {
    engine::Log::Error("FadeInImageColor on '" + Object().Name() + "': field 'image' is " +
                       (image.IsSet() ? "a destroyed image" : "not set") +
                       "; nothing fades. Set it to the UI image to fade in.");
    return;
  }
  float seconds = time;
  // The negated test also catches NaN, which `seconds < 0` would let through to the fade.
  if (!(seconds >= 0)) {
    std::ostringstream got;
    got << time;
    engine::Log::Error("FadeInImageColor on '" + Object().Name() + "': field 'time' is " + got.str() +
                       "; a fade needs 0 seconds or more, using 0. Fix the scene data.");
    seconds = 0;
  }
  engine::Color color = target->Color();
  // Read before the alpha is zeroed, or the fade would have 0 as its target.
  const float alpha = color.a;
  color.a = 0;
  target->SetColor(color);
  engine::FadeAlpha(*target, alpha, seconds);
}

}  // namespace Vellicor
