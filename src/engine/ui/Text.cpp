/*
 * A font size passes through one check, at creation and in the setter alike.
 */
#include "engine/ui/Text.h"

#include "engine/ui/detail/BadField.h"

namespace engine {

void Text::SetFontSize(float pixels) { fontSize_ = detail::PositiveOr(*this, "fontSize", pixels, kDefaultFontSize, "pixels"); }

void Text::CheckFields() { SetFontSize(fontSize_); }

}  // namespace engine
