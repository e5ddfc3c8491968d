#pragma once
// The kinds of item that stacks carry. The value is what the scene file and the accepted-kinds lists
// store, so the numbers are fixed for good.
#include <cstdint>
#include <string>

#include "engine/scene/Fields.h"

enum class ItemType : std::int32_t { BlankBook = 0, PrintedBook = 1, Money = 2 };

ENGINE_ENUM_NAMES(ItemType, {ItemType::BlankBook, "BlankBook"}, {ItemType::PrintedBook, "PrintedBook"},
                  {ItemType::Money, "Money"})

/// The member's name ("BlankBook", "PrintedBook", "Money"), or "ItemType(n)" for other values.
inline std::string ToString(ItemType type) {
  for (const auto& [member, name] : engine::EnumNames<ItemType>::kValues)
    if (member == type) return name;
  return "ItemType(" + std::to_string(static_cast<int>(type)) + ")";
}
