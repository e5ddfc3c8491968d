#pragma once
// Exact narrow-phase overlap tests between posed shapes. Touching (distance exactly zero)
// counts as overlapping. Box/box is the separating-axis test over the 15 axes, with a tolerance
// of 1e-6 on the axis products so near-parallel edges never fake a separation, and boxes whose
// axes lie within 1e-6 of the world's are taken as exactly upright: boxes closer than a few
// micrometres may be reported as overlapping.
#include "engine/core/Math.h"
#include "engine/physics/detail/PosedShape.h"

namespace engine::detail {

/// True when the two shapes share at least one point (in any kind order).
bool ShapesOverlap(const PosedShape& a, const PosedShape& b);

/// Squared distance from `p` to the segment a–b (a == b is a point).
float SqrDistancePointSegment(Vector3 p, Vector3 a, Vector3 b);
/// Squared distance between the segments p1–q1 and p2–q2 (either may be a point).
float SqrDistanceSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2);
/// Squared distance from the segment a–b to the box (zero when they meet).
float SqrDistanceSegmentBox(Vector3 a, Vector3 b, const PosedShape& box);

}  // namespace engine::detail
