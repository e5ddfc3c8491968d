/*
 * Fades an image by running its colour's alpha through Tween::Float.
 */
#include "engine/ui/ImageFade.h"

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/detail/BadField.h"

namespace engine {

Tween FadeAlpha(Image& image, float toAlpha, float seconds) {
  if (!std::isfinite(toAlpha))
    throw ArgumentError("FadeAlpha on '" + image.Object().Name() + "': the target alpha " + detail::Show(toAlpha) +
                        " is not finite; pass a value from 0 to 1");
  // The closure keeps a Ref and looks the image up at each step, writing nothing when it is gone.
  Ref<Image> target(image);
  return Tween::Float(image, kImageColorChannel, image.Color().a, toAlpha, seconds, [target](float alpha) {
    if (Image* img = target.TryGet()) {
      engine::Color c = img->Color();
      c.a = alpha;
      img->SetColor(c);
    }
  });
}

}  // namespace engine
