#pragma once
// FadeInImageColor: fades a UI image in from transparent when it starts. Before its first frame it
// sets the image's alpha to 0 and starts one fade back to the alpha the image had, over `time`
// scaled seconds with the game's default ease; red, green and blue are left as they are. Nothing
// keeps, awaits or stops the fade: a later fade of the same image takes over, and it ends with the
// image.
//
// Scene data: image (the UI image to fade), time (seconds; 0 unless set, which shows the image at
// its first tween step). An unset or destroyed image, or a time that is not 0 or more, is logged as
// an error naming the object and the field; an unset image fades nothing, a bad time fades over 0 s.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace Vellicor {

class FadeInImageColor : public engine::Component {
 public:
  FadeInImageColor() = default;

  /// Clears the alpha and starts the fade.
  void OnStart() override;

  template <class V>
  void Fields(V& v) {
    v("image", image);
    v("time", time);
  }

 private:
  engine::Ref<engine::Image> image;
  float time = 0;
};

}  // namespace Vellicor
