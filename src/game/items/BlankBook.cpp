/*
 * Gives the blank book its fixed kind and stacking size.
 */
#include "game/items/BlankBook.h"

ItemType BlankBook::Type() const { return ItemType::BlankBook; }

engine::Vector3 BlankBook::Size() const { return size; }
