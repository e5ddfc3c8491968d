#pragma once
// How a walkable surface is voxelised and simplified. All lengths are metres, areas square
// metres, angles degrees.
//
// The defaults suit a shop: flat floors some tens of metres across, shopper-sized agents, and a
// rebuild while the game runs (a 24 x 16 m floor with 25 obstacles builds in about 3 ms).
// The surface is built for one agent size: the clearance kept from walls and obstacles is this
// agentRadius, whatever the radius of the agents that later walk on it.

namespace engine {

/// How the voxelised floor is cut into regions before it becomes polygons.
enum class NavPartition {
  Watershed,  ///< fewer, rounder polygons; the build takes about half as long again
  Monotone,   ///< fastest; may give long thin polygons (paths stay correct)
};

struct NavMeshSettings {
  // --- the agent the surface is built for ---------------------------------------------------
  /// Clearance kept from walls, floor edges and obstacles. [Limit: >= 0] Rounded up to whole
  /// cells: keep it a multiple of cellSize (0.3 = 2 cells) to get exactly this margin.
  float agentRadius = 0.3f;
  /// Free height needed above a floor; lower gaps are not walkable. [Limit: >= 3 * cellHeight]
  float agentHeight = 2.0f;
  /// Highest step the agent walks up or down. [Limit: >= 0] Rounded down to whole cells.
  float agentMaxClimb = 0.3f;
  /// Steepest walkable floor, against the horizontal. [Limits: 0 <= value < 90]
  float maxSlopeDegrees = 45.0f;

  // --- voxel grid ---------------------------------------------------------------------------
  /// Horizontal voxel size. [Limit: > 0] The build time grows with the square of 1 / cellSize:
  /// 0.1 takes about twice as long as 0.15. A build refuses grids beyond 2048 x 2048 cells.
  float cellSize = 0.15f;
  /// Vertical voxel size. [Limit: > 0] Floor heights are rounded up to whole cells counted from
  /// the highest floor top, which is kept exactly. The floors' height range plus agentHeight may
  /// span at most 8000 cells.
  float cellHeight = 0.1f;

  // --- regions and polygons -----------------------------------------------------------------
  NavPartition partition = NavPartition::Monotone;
  /// Islands of walkable area smaller than this are dropped. [Limit: >= 0]
  float minRegionArea = 0.25f;
  /// Regions smaller than this merge into a neighbour where they can. [Limit: >= 0]
  float mergeRegionArea = 4.0f;
  /// Longest polygon edge along a wall or floor edge; 0 leaves edges unlimited. [Limit: >= 0]
  float maxEdgeLength = 12.0f;
  /// Most a simplified outline may stray from the voxel outline, eating into the clearance.
  /// [Limit: >= 0]
  float maxEdgeError = 0.2f;

  // --- height detail ------------------------------------------------------------------------
  /// Spacing of height samples laid over each polygon. 0 takes heights from the polygon corners
  /// only, exact for the flat tops of floor boxes and the fastest; use about 6 * cellSize for
  /// uneven ground. [Limits: 0 or >= 0.9 * cellSize]
  float detailSampleDistance = 0.0f;
  /// Most the sampled surface may stray from the voxel heights; unused at distance 0. [Limit: >= 0]
  float detailSampleMaxError = 0.1f;
};

}  // namespace engine
