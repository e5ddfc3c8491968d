/*
 * A world text's size passes through one check, at creation and in the setter.
 */
#include "engine/ui/WorldText.h"

#include "engine/ui/detail/BadField.h"

namespace engine {

void WorldText::SetSize(float worldUnits) { size_ = detail::PositiveOr(*this, "size", worldUnits, kDefaultSize, "world units"); }

void WorldText::OnCreate() { SetSize(size_); }

}  // namespace engine
