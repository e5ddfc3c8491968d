// The customer setting sits beside the upgrade tuning functions but reads no level: it depends
// only on the printed books on display at the moment of the call.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/Errors.h"
#include "game/zones/BookShelf.h"
#include "game/zones/UpgradeZone.h"

std::tuple<int, int, int> UpgradeZone::GetCustomerSetting() {
  constexpr int LowestLimit = 3;
  constexpr int HighestLimit = 20;
  constexpr int LowestWishCount = 4;
  constexpr int WishCountBound = 6;  // exclusive

  auto shelves = BookShelfManager::BookShelves.find(ItemType::PrintedBook);
  if (!BookShelfManager::HasRegistry || shelves == BookShelfManager::BookShelves.end())
    throw engine::KeyNotFoundError(
        "UpgradeZone::GetCustomerSetting: there is no shelf registry for PrintedBook; the scene needs a BookShelfManager");
  int books = 0;
  for (const engine::Ref<BookShelf>& shelf : shelves->second) {
    const BookShelf* alive = shelf.TryGet();
    if (alive && alive->bag.IsAlive()) books += alive->bag->Count();
  }
  // One customer per 8 books on display, in single precision as the shop has always counted.
  int limit = static_cast<int>(std::floor(static_cast<float>(books) * 0.125f));
  limit = std::min(std::max(limit, LowestLimit), HighestLimit);
  return {limit, LowestWishCount, WishCountBound};
}
