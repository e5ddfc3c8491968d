/*
 * Answers point and path questions on a built surface by handing them to Detour's query object.
 * Each call checks its limits, gets the Detour objects through Get, snaps the given points to
 * polygons and converts results back to engine vectors. A polygon reference of 0 means nothing was
 * found, which becomes an empty result, while bad arguments and moved-from meshes throw.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourCommon.h>

#include <cmath>
#include <sstream>

#include "engine/core/Errors.h"
#include "engine/navigation/detail/NavMeshDetour.h"

namespace engine {

namespace {

constexpr int kMaxPathPolygons = 256;
constexpr int kMaxPathCorners = 256;
// Half-width of the column IsOnMesh looks down: the point itself, with float slack.
constexpr float kOnMeshSlack = 1e-3f;

// The comparison is negated so that NaN, which fails every comparison, is rejected too; infinity
// needs the separate isfinite tests.
void CheckExtents(Vector3 extents, const char* function) {
  if (!(extents.x >= 0 && extents.y >= 0 && extents.z >= 0) || !std::isfinite(extents.x) ||
      !std::isfinite(extents.y) || !std::isfinite(extents.z)) {
    std::ostringstream text;
    text << "NavMesh::" << function << ": searchExtents " << extents
         << " must be finite half-sizes >= 0 in metres, such as NavMesh::kDefaultSearchExtents";
    throw ArgumentError(text.str());
  }
}

}  // namespace

std::optional<navdetail::SurfacePoint> NavMesh::Detour::Nearest(Vector3 point, Vector3 extents) const {
  float center[3], half[3], nearest[3];
  navdetail::ToFloats(point, center);
  navdetail::ToFloats(extents, half);
  dtPolyRef ref = 0;
  // Detour reports success even when the box holds no polygon and leaves the reference at 0, so
  // the status alone is not enough.
  if (dtStatusFailed(query->findNearestPoly(center, half, &filter, &ref, nearest)) || ref == 0) return std::nullopt;
  return navdetail::SurfacePoint{ref, navdetail::FromFloats(nearest)};
}

NavMesh::NavMesh(std::unique_ptr<Detour> detour) : detour_(std::move(detour)) {}
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;
// The destructor and moves are defaulted here because the header only forward-declares Detour, and
// unique_ptr needs the complete type to delete it.
NavMesh::~NavMesh() = default;

// Moving a mesh leaves its detour_ null, so every query goes through this check before touching
// Detour.
NavMesh::Detour& NavMesh::Get() const {
  if (!detour_) throw MissingReferenceError("NavMesh was moved from; use the mesh it was moved into");
  return *detour_;
}

const NavMeshSettings& NavMesh::Settings() const { return Get().settings; }
int NavMesh::PolygonCount() const { return Get().polygonCount; }

std::optional<Vector3> NavMesh::FindNearestPoint(Vector3 point, Vector3 searchExtents) const {
  CheckExtents(searchExtents, "FindNearestPoint");
  const auto nearest = Get().Nearest(point, searchExtents);
  if (!nearest) return std::nullopt;
  return nearest->position;
}

NavPath NavMesh::FindPath(Vector3 from, Vector3 to, Vector3 searchExtents) const {
  CheckExtents(searchExtents, "FindPath");
  Detour& d = Get();
  const auto start = d.Nearest(from, searchExtents);
  const auto end = d.Nearest(to, searchExtents);
  if (!start || !end) return {};

  float startPos[3], endPos[3];
  navdetail::ToFloats(start->position, startPos);
  navdetail::ToFloats(end->position, endPos);
  dtPolyRef polys[kMaxPathPolygons];
  int polyCount = 0;
  const dtStatus status =
      d.query->findPath(start->polygon, end->polygon, startPos, endPos, &d.filter, polys, &polyCount, kMaxPathPolygons);
  if (dtStatusFailed(status) || polyCount == 0) return {};

  NavPath path;
  // A corridor cut off at kMaxPathPolygons need not carry the partial flag, so its last polygon is
  // also compared with the goal's.
  path.partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[polyCount - 1] != end->polygon;
  if (path.partial) {
    // Detour's partial corridor ends in the polygon nearest to the goal; walk to its closest point.
    float closest[3];
    // The end must lie in the corridor's last polygon before the corners are computed; if this
    // call fails, endPos keeps the original goal.
    if (dtStatusSucceed(d.query->closestPointOnPoly(polys[polyCount - 1], endPos, closest, nullptr)))
      dtVcopy(endPos, closest);
  }
  float corners[kMaxPathCorners * 3];
  int cornerCount = 0;
  const dtStatus straight = d.query->findStraightPath(startPos, endPos, polys, polyCount, corners, nullptr, nullptr,
                                                      &cornerCount, kMaxPathCorners);
  if (dtStatusFailed(straight) || cornerCount == 0) return {};
  // When the corner buffer fills up, the corners found so far are still returned, but the path
  // stops before its end.
  if (dtStatusDetail(straight, DT_BUFFER_TOO_SMALL)) path.partial = true;
  path.corners.reserve(static_cast<size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) path.corners.push_back(navdetail::FromFloats(corners + 3 * i));
  return path;
}

bool NavMesh::IsOnMesh(Vector3 point, float maxHeightDifference) const {
  if (!(maxHeightDifference >= 0) || !std::isfinite(maxHeightDifference))
    throw ArgumentError("NavMesh::IsOnMesh: maxHeightDifference must be a finite number of metres >= 0");
  Detour& d = Get();
  float center[3], nearest[3];
  navdetail::ToFloats(point, center);
  const float half[3] = {kOnMeshSlack, maxHeightDifference, kOnMeshSlack};
  dtPolyRef ref = 0;
  bool overPolygon = false;
  if (dtStatusFailed(d.query->findNearestPoly(center, half, &d.filter, &ref, nearest, &overPolygon)) || ref == 0)
    return false;
  // Detour selects candidates by their bounds, so the height is checked again here. With a limit
  // of 0.5, a point 0.4 above the surface passes and one 0.6 above fails.
  return overPolygon && std::fabs(nearest[1] - point.y) <= maxHeightDifference;
}

}  // namespace engine
