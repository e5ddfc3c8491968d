#include "engine/physics/detail/SpatialHashGrid.h"

namespace engine::detail {

void SpatialHashGrid::Build(std::span<const std::uint32_t> members, const std::vector<Aabb>& boxes) {
  gridded_.clear();
  oversized_.clear();
  placed_.clear();
  for (const std::uint32_t m : members) {
    const CellRange range = RangeOf(boxes[m]);
    if (range.Count() > kMaxCellsPerMember) {
      oversized_.push_back({boxes[m], m});
      continue;
    }
    const auto entry = static_cast<std::uint32_t>(gridded_.size());
    gridded_.push_back({boxes[m], m});
    for (std::int32_t x = range.x0; x <= range.x1; ++x)
      for (std::int32_t z = range.z0; z <= range.z1; ++z) placed_.push_back({Hash(x, z), entry});
  }

  // About two buckets per placement keeps unrelated cells from sharing one.
  std::uint32_t buckets = 64;
  while (buckets < 2 * placed_.size()) buckets *= 2;
  mask_ = buckets - 1;

  // Counting sort by bucket: inclusive prefix sums, then a backward scatter leaves starts_[b]
  // at the first entry of bucket b and starts_[buckets] at the total.
  starts_.assign(buckets + 1, 0);
  for (const Placed& p : placed_) ++starts_[p.hash & mask_];
  std::uint32_t running = 0;
  for (std::uint32_t b = 0; b < buckets; ++b) {
    running += starts_[b];
    starts_[b] = running;
  }
  starts_[buckets] = running;
  sorted_.resize(placed_.size());
  for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) sorted_[--starts_[it->hash & mask_]] = gridded_[it->entry];
}

}  // namespace engine::detail
