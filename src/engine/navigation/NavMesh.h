#pragma once
// A walkable surface built at run time from boxes, and the queries on it.
//
// Built once per layout; rebuilding means building a new NavMesh and handing it to the crowd
// (NavCrowd::Rebuild). Queries are cheap (microseconds) but not thread-safe: one thread at a time.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/navigation/NavMeshInput.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/navigation/NavPath.h"

namespace engine {

struct NavMeshBuildResult;
class NavMesh;

namespace navdetail {
struct DetourAccess;
}

class NavMesh {
 public:
  /// Half-extents of the box searched for surface near a point when a query is given none:
  /// 2 m to each side and 2 m up and down.
  static constexpr Vector3 kDefaultSearchExtents{2.0f, 2.0f, 2.0f};

  /// Builds the surface synchronously (a few milliseconds for a shop). Never throws for bad
  /// input: the result holds the mesh, or an error that names the field and the fix.
  static NavMeshBuildResult Build(const NavMeshInput& input, const NavMeshSettings& settings);

  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;
  ~NavMesh();

  /// The surface point nearest to `point` inside the box `point` ± `searchExtents` (metres,
  /// each >= 0), or nothing when no surface lies in that box.
  std::optional<Vector3> FindNearestPoint(Vector3 point, Vector3 searchExtents = kDefaultSearchExtents) const;

  /// The shortest path from `from` to `to`, both first moved to the nearest surface point within
  /// `searchExtents`. An unreachable `to` gives a partial path to the nearest reachable point;
  /// no surface near either end gives an empty path. A path over more than 256 polygons or with
  /// more than 256 corners is cut short and reported partial.
  NavPath FindPath(Vector3 from, Vector3 to, Vector3 searchExtents = kDefaultSearchExtents) const;

  /// Whether `point` lies over the walkable surface (the area an agent's centre may occupy) and
  /// at most `maxHeightDifference` metres above or below it. [Limit: maxHeightDifference >= 0]
  bool IsOnMesh(Vector3 point, float maxHeightDifference = 0.5f) const;

  /// The settings the surface was built with.
  const NavMeshSettings& Settings() const;
  /// Number of polygons of the surface (> 0 for every built mesh).
  int PolygonCount() const;

 private:
  friend class NavCrowd;
  friend struct navdetail::DetourAccess;
  struct Detour;
  explicit NavMesh(std::unique_ptr<Detour> detour);
  /// The Detour objects; throws MissingReferenceError on a moved-from mesh.
  Detour& Get() const;

  std::unique_ptr<Detour> detour_;
};

/// Either a mesh or the reason why none could be built.
struct NavMeshBuildResult {
  std::optional<NavMesh> mesh;
  /// Empty on success; otherwise names the input field or setting at fault and the fix.
  std::string error;

  explicit operator bool() const { return mesh.has_value(); }
};

}  // namespace engine
