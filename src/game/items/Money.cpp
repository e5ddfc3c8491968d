/*
 * Gives the note its fixed kind and stacking size.
 */
#include "game/items/Money.h"

ItemType Money::Type() const { return ItemType::Money; }

engine::Vector3 Money::Size() const { return size; }
