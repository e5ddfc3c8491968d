#pragma once
// Inside of NavMesh, shared by the navigation sources only. Not part of the module's contract.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

namespace navdetail {

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct NavMeshQueryDeleter {
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

/// Flag carried by every walkable polygon; the default query filter accepts it.
constexpr unsigned short kWalkableFlag = 1;
/// Search nodes of a mesh's query: enough for any path across a shop-sized solo mesh.
constexpr int kQueryNodes = 2048;

/// Detour's float triples in and out of our vectors (same axes, same units).
inline void ToFloats(Vector3 v, float out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
inline Vector3 FromFloats(const float v[3]) { return {v[0], v[1], v[2]}; }

struct SurfacePoint {
  dtPolyRef polygon = 0;
  Vector3 position;
};

}  // namespace navdetail

struct NavMesh::Detour {
  // The query points into the mesh, so it is declared after it and destroyed first.
  std::unique_ptr<dtNavMesh, navdetail::NavMeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, navdetail::NavMeshQueryDeleter> query;
  dtQueryFilter filter;
  NavMeshSettings settings;
  int polygonCount = 0;

  /// Nearest surface point inside point ± extents, with its polygon.
  std::optional<navdetail::SurfacePoint> Nearest(Vector3 point, Vector3 extents) const;
};

namespace navdetail {

/// The Detour objects of a mesh, for code that drives Detour by hand on our surface (the
/// benchmark that measures Detour itself).
struct DetourAccess {
  static const NavMesh::Detour& Of(const NavMesh& mesh) { return mesh.Get(); }
};

}  // namespace navdetail

}  // namespace engine
