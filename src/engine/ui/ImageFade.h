#pragma once
// Fading an image: a tween of its colour's alpha, on the image's colour channel.
#include "engine/tween/Tween.h"

namespace engine {

class Image;

/// The tween channel of an image's colour: a later fade of the same image takes over from an
/// earlier one.
inline constexpr int kImageColorChannel = kFirstCustomChannel;

/// Tweens `image`'s alpha from its current value to `toAlpha` over `seconds` (scaled time, the
/// default ease unless SetEase says otherwise), leaving red, green and blue as they are at each
/// step. Ends with the image (destroyed: no more writes, no completion). ArgumentError for a
/// non-finite alpha or a bad duration.
Tween FadeAlpha(Image& image, float toAlpha, float seconds);

}  // namespace engine
