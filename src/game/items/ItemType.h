#pragma once
// The kinds of item that stacks carry. The value is what the scene file and the accepted-kinds lists
// store, so the numbers are fixed for good.
#include <cstdint>

#include "engine/scene/Fields.h"

enum class ItemType : std::int32_t { BlankBook = 0, PrintedBook = 1, Money = 2 };

ENGINE_ENUM_NAMES(ItemType, {ItemType::BlankBook, "BlankBook"}, {ItemType::PrintedBook, "PrintedBook"},
                  {ItemType::Money, "Money"})
