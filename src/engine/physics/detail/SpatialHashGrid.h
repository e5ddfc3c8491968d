#pragma once
// Broad phase of the overlap pass: a hash grid over the XZ plane (the shop is flat; height is
// left to the box test). Built with a counting sort; its buffers only grow.
//
// The grid keeps a copy of each member's box, so a query reads one bucket's entries in a row
// instead of jumping to each member's data: rebuild it whenever a member's box changes.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/detail/Aabb.h"

namespace engine::detail {

class SpatialHashGrid {
 public:
  /// Cell edge in metres (about the size of a zone).
  static constexpr float kCellSize = 2.0f;
  /// A box over more cells than this is not gridded (member) or not walked cell by cell (query).
  static constexpr std::int64_t kMaxCellsPerMember = 16;
  static constexpr std::int64_t kMaxCellsPerQuery = 64;

  /// Replaces the contents with `members` (indices into `boxes`), copying their boxes.
  void Build(std::span<const std::uint32_t> members, const std::vector<Aabb>& boxes);

  /// Calls `visit(member)` for each member whose box overlaps `query` (touching counts); a
  /// member over several cells may be named more than once.
  template <class Visit>
  void Query(const Aabb& query, Visit&& visit) const {
    for (const Entry& e : oversized_)
      if (Overlaps(query, e.box)) visit(e.member);
    const CellRange range = RangeOf(query);
    if (range.Count() > kMaxCellsPerQuery) {
      for (const Entry& e : gridded_)
        if (Overlaps(query, e.box)) visit(e.member);
      return;
    }
    for (std::int32_t x = range.x0; x <= range.x1; ++x) {
      for (std::int32_t z = range.z0; z <= range.z1; ++z) {
        const std::uint32_t bucket = Hash(x, z) & mask_;
        for (std::uint32_t k = starts_[bucket], end = starts_[bucket + 1]; k < end; ++k)
          if (Overlaps(query, sorted_[k].box)) visit(sorted_[k].member);
      }
    }
  }

 private:
  struct CellRange {
    std::int32_t x0, x1, z0, z1;
    std::int64_t Count() const {
      return (static_cast<std::int64_t>(x1) - x0 + 1) * (static_cast<std::int64_t>(z1) - z0 + 1);
    }
  };
  struct Entry {
    Aabb box;
    std::uint32_t member;
  };
  struct Placed {
    std::uint32_t hash, entry;  // entry: index into gridded_
  };

  // Far beyond any shop, and small enough that cell arithmetic never overflows.
  static constexpr float kCellLimit = 1 << 28;

  // floor() by truncation and a correction, without branches: std::floor is a library call
  // without SSE4.1, and this runs four times per query.
  static std::int32_t CellOf(float coordinate) {
    const float scaled = std::min(std::max(coordinate * (1.0f / kCellSize), -kCellLimit), kCellLimit);
    const auto truncated = static_cast<std::int32_t>(scaled);
    return truncated - static_cast<std::int32_t>(scaled < static_cast<float>(truncated));
  }
  static CellRange RangeOf(const Aabb& box) {
    return {CellOf(box.min.x), CellOf(box.max.x), CellOf(box.min.z), CellOf(box.max.z)};
  }
  // Mixed so the low bits, which pick the bucket, depend on all bits of both coordinates.
  static std::uint32_t Hash(std::int32_t x, std::int32_t z) {
    const std::uint32_t h = static_cast<std::uint32_t>(x) * 0x9E3779B1u + static_cast<std::uint32_t>(z) * 0x85EBCA77u;
    return h ^ (h >> 15);
  }

  std::vector<Entry> gridded_;
  std::vector<Entry> oversized_;
  std::vector<Placed> placed_;
  std::vector<std::uint32_t> starts_{0, 0};  // bucket b holds sorted_[starts_[b], starts_[b + 1])
  std::vector<Entry> sorted_;
  std::uint32_t mask_ = 0;
};

}  // namespace engine::detail
