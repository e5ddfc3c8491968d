// NavMesh::Build: boxes -> Recast voxels -> polygons -> Detour mesh, as one solo tile.
//
// Floors are voxelised as solid boxes, so their faces give both the walkable tops and the head
// room above lower floors (horizontal faces are filled cell by cell, the rest goes through
// Recast's triangle rasteriser). Obstacles are not voxelised: Recast only voxelises surfaces, so
// the inside of a tall box would stay walkable. Each obstacle instead marks its footprint
// unwalkable on the compact heightfield, before erosion, which widens the hole by the agent radius.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/detail/NavMeshDetour.h"

namespace engine {

namespace {

// The largest grid side a build accepts: 2048 cells is about 300 m at the default cell size,
// and 2048 x 2048 keeps the voxel memory in the tens of megabytes.
constexpr double kMaxGridSide = 2048.0;
// Recast stores span heights in 13 bits; leave a margin below its 8191.
constexpr double kMaxGridLayers = 8000.0;
constexpr int kVertsPerPolygon = DT_VERTS_PER_POLYGON;
// Fraction of a cell by which the highest floor top sits below a layer boundary.
constexpr float kLayerAlignment = 1e-3f;
// Cell counts are rounded up, but a ratio such as 0.3 / 0.1 must not round up to 4 for float noise.
constexpr float kCellRounding = 1e-4f;

std::string Text(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

std::string Text(Vector3 v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Each check names the setting, the value it got, what it needs and a value that works.
std::string CheckSettings(const NavMeshSettings& s) {
  auto bad = [](const char* field, float value, const std::string& need) {
    return std::string("NavMeshSettings.") + field + " is " + Text(value) + " but must be " + need;
  };
  if (!(s.cellSize > 0) || !std::isfinite(s.cellSize))
    return bad("cellSize", s.cellSize, "a finite size greater than 0 metres, such as 0.15");
  if (!(s.cellHeight > 0) || !std::isfinite(s.cellHeight))
    return bad("cellHeight", s.cellHeight, "a finite size greater than 0 metres, such as 0.1");
  if (!(s.agentHeight >= 3 * s.cellHeight) || !std::isfinite(s.agentHeight))
    return bad("agentHeight", s.agentHeight,
               "at least 3 cells (3 * cellHeight = " + Text(3 * s.cellHeight) + " m), such as 2");
  if (!(s.agentRadius >= 0) || !std::isfinite(s.agentRadius))
    return bad("agentRadius", s.agentRadius, "0 or more metres, such as 0.3");
  if (!(s.agentMaxClimb >= 0) || !std::isfinite(s.agentMaxClimb))
    return bad("agentMaxClimb", s.agentMaxClimb, "0 or more metres, such as 0.3");
  if (!(s.maxSlopeDegrees >= 0 && s.maxSlopeDegrees < 90))
    return bad("maxSlopeDegrees", s.maxSlopeDegrees, "at least 0 and below 90 degrees, such as 45");
  if (!(s.minRegionArea >= 0) || !std::isfinite(s.minRegionArea))
    return bad("minRegionArea", s.minRegionArea, "0 or more square metres");
  if (!(s.mergeRegionArea >= 0) || !std::isfinite(s.mergeRegionArea))
    return bad("mergeRegionArea", s.mergeRegionArea, "0 or more square metres");
  if (!(s.maxEdgeLength >= 0) || !std::isfinite(s.maxEdgeLength))
    return bad("maxEdgeLength", s.maxEdgeLength, "0 (unlimited) or more metres");
  if (!(s.maxEdgeError >= 0) || !std::isfinite(s.maxEdgeError))
    return bad("maxEdgeError", s.maxEdgeError, "0 or more metres");
  if (!(s.detailSampleDistance == 0 ||
        (s.detailSampleDistance >= 0.9f * s.cellSize && std::isfinite(s.detailSampleDistance))))
    return bad("detailSampleDistance", s.detailSampleDistance,
               "0 (no height samples) or at least 0.9 * cellSize = " + Text(0.9f * s.cellSize) + " m");
  if (!(s.detailSampleMaxError >= 0) || !std::isfinite(s.detailSampleMaxError))
    return bad("detailSampleMaxError", s.detailSampleMaxError, "0 or more metres");
  return {};
}

std::string CheckBox(const NavBox& box, const char* list, size_t index) {
  const std::string name = std::string("NavMeshInput.") + list + "[" + std::to_string(index) + "]";
  if (!Finite(box.center)) return name + ".center is " + Text(box.center) + " but must be finite";
  const Vector3 h = box.halfExtents;
  if (!Finite(h) || h.x < 0 || h.y < 0 || h.z < 0)
    return name + ".halfExtents is " + Text(h) + " but each must be finite and >= 0 (half the size in metres)";
  const Quaternion q = box.rotation;
  const float length2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (!std::isfinite(length2) || length2 < 1e-12f)
    return name + ".rotation has length " + Text(std::sqrt(length2)) +
           " and is no rotation; use Quaternion::Identity() for an unrotated box";
  return {};
}

struct BoxFrame {
  Vector3 center, axisX, axisY, axisZ;  // axes scaled by the half extents
  Vector3 Corner(int i) const {
    return center + axisX * ((i & 1) ? 1.f : -1.f) + axisY * ((i & 2) ? 1.f : -1.f) + axisZ * ((i & 4) ? 1.f : -1.f);
  }
};

BoxFrame FrameOf(const NavBox& box) {
  const Quaternion q = box.rotation.Normalized();
  return {box.center, q * Vector3(box.halfExtents.x, 0, 0), q * Vector3(0, box.halfExtents.y, 0),
          q * Vector3(0, 0, box.halfExtents.z)};
}

// A face of a floor box: its outward unit normal and its corners in order around it.
struct Face {
  Vector3 normal;
  std::array<Vector3, 4> corners;
};

std::array<Face, 6> FacesOf(const NavBox& box) {
  const BoxFrame f = FrameOf(box);
  const Quaternion q = box.rotation.Normalized();
  auto face = [&](Vector3 axis, std::array<int, 4> c) {
    return Face{q * axis, {f.Corner(c[0]), f.Corner(c[1]), f.Corner(c[2]), f.Corner(c[3])}};
  };
  return {face({1, 0, 0}, {1, 3, 7, 5}), face({-1, 0, 0}, {0, 4, 6, 2}), face({0, 1, 0}, {2, 6, 7, 3}),
          face({0, -1, 0}, {0, 1, 5, 4}), face({0, 0, 1}, {4, 5, 7, 6}), face({0, 0, -1}, {0, 2, 3, 1})};
}

// A face this close to horizontal is filled cell by cell instead of rasterised as triangles.
constexpr float kHorizontal = 1.0f - 1e-6f;

// Recast's triangle rasteriser clips every triangle against every cell it touches, which makes a
// large floor top the most expensive part of a build. A horizontal face is instead filled
// directly: one span at its height in every cell whose centre lies inside it.
bool FillHorizontalFace(rcContext& ctx, rcHeightfield& hf, const Face& face, unsigned char area, int mergeThreshold) {
  const float cs = hf.cs;
  const float height = (face.corners[0].y + face.corners[1].y + face.corners[2].y + face.corners[3].y) / 4;
  const float layer = (height - hf.bmin[1]) / hf.ch;
  const int smin = std::clamp(static_cast<int>(std::floor(layer)), 0, RC_SPAN_MAX_HEIGHT - 1);
  const int smax = std::clamp(std::max(static_cast<int>(std::ceil(layer)), smin + 1), 0, RC_SPAN_MAX_HEIGHT);
  float minZ = face.corners[0].z, maxZ = minZ;
  for (const Vector3& c : face.corners) {
    minZ = std::min(minZ, c.z);
    maxZ = std::max(maxZ, c.z);
  }
  const int row0 = std::max(0, static_cast<int>(std::ceil((minZ - hf.bmin[2]) / cs - 0.5f)));
  const int row1 = std::min(hf.height - 1, static_cast<int>(std::ceil((maxZ - hf.bmin[2]) / cs - 0.5f)) - 1);
  for (int row = row0; row <= row1; ++row) {
    const float z = hf.bmin[2] + (static_cast<float>(row) + 0.5f) * cs;
    // The face is convex: the row's centre line crosses it in one interval.
    float from = 0, to = 0;
    bool crossed = false;
    for (int i = 0; i < 4; ++i) {
      const Vector3 a = face.corners[i], b = face.corners[(i + 1) % 4];
      if ((a.z <= z) == (b.z <= z)) continue;
      const float x = a.x + (z - a.z) * (b.x - a.x) / (b.z - a.z);
      from = crossed ? std::min(from, x) : x;
      to = crossed ? std::max(to, x) : x;
      crossed = true;
    }
    if (!crossed) continue;
    const int col0 = std::max(0, static_cast<int>(std::ceil((from - hf.bmin[0]) / cs - 0.5f)));
    const int col1 = std::min(hf.width - 1, static_cast<int>(std::ceil((to - hf.bmin[0]) / cs - 0.5f)) - 1);
    for (int col = col0; col <= col1; ++col)
      if (!rcAddSpan(&ctx, hf, col, row, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), area,
                     mergeThreshold))
        return false;
  }
  return true;
}

// Convex hull of the box's corners seen from above, as Recast's (x, y, z) triples (y unused).
std::vector<float> Footprint(const NavBox& box) {
  const BoxFrame f = FrameOf(box);
  std::array<Vector2, 8> points;
  for (int i = 0; i < 8; ++i) {
    const Vector3 c = f.Corner(i);
    points[i] = {c.x, c.z};
  }
  std::sort(points.begin(), points.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::array<Vector2, 16> hull;
  int n = 0;
  for (int i = 0; i < 8; ++i) {  // lower chain
    while (n >= 2 && cross(hull[n - 2], hull[n - 1], points[i]) <= 0) --n;
    hull[n++] = points[i];
  }
  for (int i = 6, lower = n + 1; i >= 0; --i) {  // upper chain
    while (n >= lower && cross(hull[n - 2], hull[n - 1], points[i]) <= 0) --n;
    hull[n++] = points[i];
  }
  std::vector<float> out;
  for (int i = 0; i + 1 < n; ++i) out.insert(out.end(), {hull[i].x, 0.0f, hull[i].y});  // last repeats the first
  return out;
}

// Recast reports its failures through the context's log; keep the last error for our message.
class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string lastError;

 protected:
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category == RC_LOG_ERROR) lastError.assign(message, static_cast<size_t>(std::max(length, 0)));
  }
};

struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

NavMeshBuildResult Fail(std::string error) { return NavMeshBuildResult{std::nullopt, std::move(error)}; }

std::string RecastFailure(const char* step, const BuildContext& ctx) {
  std::string text = std::string("NavMesh::Build failed while ") + step;
  if (!ctx.lastError.empty()) text += ": " + ctx.lastError;
  return text + "; try a larger NavMeshSettings.cellSize";
}

}  // namespace

NavMeshBuildResult NavMesh::Build(const NavMeshInput& input, const NavMeshSettings& settings) {
  if (std::string error = CheckSettings(settings); !error.empty()) return Fail(std::move(error));
  if (input.floors.empty())
    return Fail("NavMeshInput.floors is empty: there is no walkable floor; add at least one floor box");
  for (size_t i = 0; i < input.floors.size(); ++i)
    if (std::string error = CheckBox(input.floors[i], "floors", i); !error.empty()) return Fail(std::move(error));
  for (size_t i = 0; i < input.obstacles.size(); ++i)
    if (std::string error = CheckBox(input.obstacles[i], "obstacles", i); !error.empty()) return Fail(std::move(error));

  const float cs = settings.cellSize;
  const float ch = settings.cellHeight;

  // Floors seen from above and in height, to tell which undersides can matter.
  struct Extent {
    float minX, maxX, minY, maxY, minZ, maxZ;
  };
  std::vector<Extent> extents;
  extents.reserve(input.floors.size());
  for (const NavBox& floor : input.floors) {
    const BoxFrame f = FrameOf(floor);
    Extent e{f.Corner(0).x, f.Corner(0).x, f.Corner(0).y, f.Corner(0).y, f.Corner(0).z, f.Corner(0).z};
    for (int i = 1; i < 8; ++i) {
      const Vector3 c = f.Corner(i);
      e = {std::min(e.minX, c.x), std::max(e.maxX, c.x), std::min(e.minY, c.y),
           std::max(e.maxY, c.y), std::min(e.minZ, c.z), std::max(e.maxZ, c.z)};
    }
    extents.push_back(e);
  }
  // A floor's underside only limits the head room of another floor lying below it.
  auto hasFloorBelow = [&](size_t i) {
    const Extent& a = extents[i];
    for (size_t j = 0; j < extents.size(); ++j) {
      const Extent& b = extents[j];
      if (j != i && b.maxY < a.minY && b.minX < a.maxX && a.minX < b.maxX && b.minZ < a.maxZ && a.minZ < b.maxZ)
        return true;
    }
    return false;
  };

  // Sloped and vertical faces go to Recast's rasteriser as triangles; horizontal ones are filled.
  std::vector<float> verts;
  std::vector<unsigned char> areas;
  std::vector<std::pair<Face, unsigned char>> horizontal;
  const float walkableCos = std::cos(settings.maxSlopeDegrees * kDeg2Rad);
  for (size_t i = 0; i < input.floors.size(); ++i) {
    const bool underside = hasFloorBelow(i);
    for (const Face& face : FacesOf(input.floors[i])) {
      const unsigned char area = face.normal.y > walkableCos ? RC_WALKABLE_AREA : RC_NULL_AREA;
      if (face.normal.y < 0 && !underside) continue;
      if (std::fabs(face.normal.y) > kHorizontal) {
        horizontal.emplace_back(face, area);
        continue;
      }
      for (const std::array<int, 3>& tri : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
        for (int k : tri) verts.insert(verts.end(), {face.corners[k].x, face.corners[k].y, face.corners[k].z});
        areas.push_back(area);
      }
    }
  }

  // The grid covers the floors, one spare cell around them, and head room above the highest one.
  float bmin[3] = {extents[0].minX, extents[0].minY, extents[0].minZ};
  float bmax[3] = {extents[0].maxX, extents[0].maxY, extents[0].maxZ};
  for (const Extent& e : extents) {
    bmin[0] = std::min(bmin[0], e.minX);
    bmin[1] = std::min(bmin[1], e.minY);
    bmin[2] = std::min(bmin[2], e.minZ);
    bmax[0] = std::max(bmax[0], e.maxX);
    bmax[1] = std::max(bmax[1], e.maxY);
    bmax[2] = std::max(bmax[2], e.maxZ);
  }
  bmin[0] -= cs;
  bmin[2] -= cs;
  bmax[0] += cs;
  bmax[2] += cs;
  // Recast rounds a surface up to the next cell boundary. The layers are aligned so that the
  // highest floor top lies just below a boundary: a shop on one level gets exact heights.
  const float topmost = bmax[1];
  const float cellsBelow = std::ceil((topmost - bmin[1]) / ch) + 1;
  bmin[1] = topmost - (cellsBelow - kLayerAlignment) * ch;
  bmax[1] += settings.agentHeight + ch;
  const double cellsX = (static_cast<double>(bmax[0]) - bmin[0]) / cs;
  const double cellsZ = (static_cast<double>(bmax[2]) - bmin[2]) / cs;
  if (cellsX > kMaxGridSide || cellsZ > kMaxGridSide)
    return Fail("NavMeshInput.floors span " + Text(bmax[0] - bmin[0]) + " x " + Text(bmax[2] - bmin[2]) +
                " m, more than " + Text(static_cast<float>(kMaxGridSide)) +
                " cells a side at NavMeshSettings.cellSize " + Text(cs) + "; raise cellSize");
  if ((static_cast<double>(bmax[1]) - bmin[1]) / ch > kMaxGridLayers)
    return Fail("NavMeshInput.floors span " + Text(bmax[1] - bmin[1]) + " m of height with head room, more than " +
                Text(static_cast<float>(kMaxGridLayers)) + " cells at NavMeshSettings.cellHeight " + Text(ch) +
                "; raise cellHeight");

  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = ch;
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  cfg.walkableSlopeAngle = settings.maxSlopeDegrees;
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch - kCellRounding));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / ch + kCellRounding));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs - kCellRounding));
  cfg.maxEdgeLen = static_cast<int>(settings.maxEdgeLength / cs);
  cfg.maxSimplificationError = settings.maxEdgeError / cs;
  cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cs * cs));
  cfg.mergeRegionArea = static_cast<int>(settings.mergeRegionArea / (cs * cs));
  cfg.maxVertsPerPoly = kVertsPerPolygon;
  cfg.detailSampleDist = settings.detailSampleDistance;
  cfg.detailSampleMaxError = settings.detailSampleMaxError;

  BuildContext ctx;
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return Fail(RecastFailure("allocating the voxel grid", ctx));
  if (!areas.empty() && !rcRasterizeTriangles(&ctx, verts.data(), areas.data(), static_cast<int>(areas.size()),
                                              *solid, cfg.walkableClimb))
    return Fail(RecastFailure("voxelising the floors", ctx));
  for (const auto& [face, area] : horizontal)
    if (!FillHorizontalFace(ctx, *solid, face, area, cfg.walkableClimb))
      return Fail(RecastFailure("voxelising the floors", ctx));
  // No ledge filter: a drop at a floor's edge leaves its cells unconnected, which erosion already
  // treats as a wall, and the filter would take one more cell off every edge than agentRadius.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return Fail(RecastFailure("compacting the voxel grid", ctx));
  solid.reset();

  // An obstacle blocks floors inside it and those with less than agentHeight of head room below it.
  for (const NavBox& obstacle : input.obstacles) {
    const std::vector<float> footprint = Footprint(obstacle);
    if (footprint.size() < 9) continue;  // seen from above it covers no area
    const BoxFrame f = FrameOf(obstacle);
    float lowest = f.Corner(0).y, highest = lowest;
    for (int i = 1; i < 8; ++i) {
      lowest = std::min(lowest, f.Corner(i).y);
      highest = std::max(highest, f.Corner(i).y);
    }
    rcMarkConvexPolyArea(&ctx, footprint.data(), static_cast<int>(footprint.size() / 3),
                         lowest - settings.agentHeight, highest, RC_NULL_AREA, *chf);
  }
  if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
    return Fail(RecastFailure("keeping the agent radius clear", ctx));

  bool regions = false;
  switch (settings.partition) {
    case NavPartition::Watershed:
      regions = rcBuildDistanceField(&ctx, *chf) &&
                rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavPartition::Monotone:
      regions = rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
  }
  if (!regions) return Fail(RecastFailure("partitioning the walkable area", ctx));

  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return Fail(RecastFailure("tracing the outlines", ctx));
  RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys))
    return Fail(RecastFailure("building polygons", ctx));
  if (polys->npolys == 0)
    return Fail("NavMeshInput has no walkable area left: every floor top is steeper than "
                "NavMeshSettings.maxSlopeDegrees (" + Text(settings.maxSlopeDegrees) +
                "), narrower than twice agentRadius (" + Text(settings.agentRadius) +
                " m), smaller than minRegionArea, or covered by obstacles");
  // Without height samples Detour triangulates each polygon from its corners by itself.
  RecastPtr<rcPolyMeshDetail> detail;
  if (settings.detailSampleDistance > 0) {
    detail.reset(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
      return Fail(RecastFailure("building the height detail", ctx));
  }
  contours.reset();
  chf.reset();

  for (int i = 0; i < polys->npolys; ++i)
    polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? navdetail::kWalkableFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  if (detail) {
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
  }
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize))
    return Fail("NavMesh::Build could not pack " + std::to_string(polys->nverts) +
                " vertices into a navigation mesh (limit 65535); raise NavMeshSettings.cellSize");

  auto detour = std::make_unique<Detour>();
  detour->mesh.reset(dtAllocNavMesh());
  if (!detour->mesh) {
    dtFree(data);
    return Fail("NavMesh::Build ran out of memory for the navigation mesh");
  }
  // With DT_TILE_FREE_DATA the mesh owns `data` once init succeeds.
  if (dtStatusFailed(detour->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return Fail("NavMesh::Build could not load the navigation mesh it built");
  }
  detour->query.reset(dtAllocNavMeshQuery());
  if (!detour->query || dtStatusFailed(detour->query->init(detour->mesh.get(), navdetail::kQueryNodes)))
    return Fail("NavMesh::Build ran out of memory for the mesh's path search");
  detour->settings = settings;
  detour->polygonCount = polys->npolys;
  return NavMeshBuildResult{NavMesh(std::move(detour)), {}};
}

}  // namespace engine
