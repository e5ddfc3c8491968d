#pragma once
// Agents walking over one walkable surface, steered together (DetourCrowd).
//
// The crowd owns its NavMesh. When the surface changes (an obstacle appeared, a floor was
// unlocked), build a new NavMesh and hand it to Rebuild: every agent keeps its id, its place,
// its speed and the destination it is walking to.
//
// Units: metres, seconds. Single-threaded; agents move only inside Update.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"

class dtCrowd;
struct dtCrowdAgentParams;

namespace engine {

namespace navdetail {
struct SurfacePoint;
}

struct NavCrowdSettings {
  /// Most agents the crowd holds at once. [Limits: 1 <= value <= 256]
  int maxAgents = 64;
  /// Largest NavAgentParams::radius the crowd accepts; sizes its neighbour search. [Limit: > 0]
  float maxAgentRadius = 1.0f;
  /// Half-extents of the box searched for surface around a destination, a new agent's place or
  /// a warp target. [Limit: each >= 0]
  Vector3 searchExtents = NavMesh::kDefaultSearchExtents;
};

class NavCrowd {
 public:
  /// Distance within which an agent counts as arrived when its stopping distance is smaller:
  /// the approach slows down near the end and would otherwise take long to close the last cm.
  static constexpr float kArrivalDistance = 0.05f;

  /// Takes ownership of `mesh`. Throws ArgumentError for settings outside their limits.
  explicit NavCrowd(NavMesh mesh, const NavCrowdSettings& settings = {});
  NavCrowd(NavCrowd&&) noexcept;
  NavCrowd& operator=(NavCrowd&&) noexcept;
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;
  ~NavCrowd();

  /// The surface the agents walk on; valid until the next Rebuild.
  const NavMesh& Mesh() const;

  /// Adds a standing agent at the surface point nearest to `position` (within searchExtents);
  /// its id stays valid until RemoveAgent, across Rebuild. With no surface there it stands off
  /// the surface at `position`, does not move and refuses destinations until a Warp or Rebuild
  /// puts it on the surface. Throws ArgumentError for params outside their limits or when the
  /// crowd already holds maxAgents agents. Every call taking an id throws KeyNotFoundError for an
  /// id that is not (or no longer) in this crowd.
  NavAgentId AddAgent(Vector3 position, const NavAgentParams& params);
  /// Removes the agent; its id is never valid again.
  void RemoveAgent(NavAgentId id);

  /// Sends the agent towards the surface point nearest to `point`; an unreachable point is
  /// walked to as near as the surface allows. False, and nothing changes, when no surface lies
  /// within searchExtents of `point` or the agent stands off the surface.
  bool SetDestination(NavAgentId id, Vector3 point);
  /// The surface point the agent was last sent to, also after it has arrived; nothing when it
  /// was never given one.
  std::optional<Vector3> Destination(NavAgentId id) const;
  /// Sets the agent's top speed in metres per second. [Limit: >= 0] At 0 it stops at once where
  /// it stands, pushed by nobody, and keeps its destination for when it gets a speed again.
  void SetSpeed(NavAgentId id, float speed);
  /// Moves the agent at once to the surface point nearest to `position`, with zero velocity; it
  /// then walks on to its destination. False, and nothing changes, when no surface is near.
  bool Warp(NavAgentId id, Vector3 position);

  /// Current position (on the surface unless the agent stands off it).
  Vector3 Position(NavAgentId id) const;
  /// Current velocity in metres per second.
  Vector3 Velocity(NavAgentId id) const;
  /// Whether the agent stands on the surface and can be sent anywhere.
  bool IsOnSurface(NavAgentId id) const;

  /// Moves every agent by `dtSeconds` of simulated time. [Limit: >= 0] At 0 nothing moves.
  void Update(float dtSeconds);

  /// Moves the crowd onto `newMesh`, which replaces the current mesh. Every agent keeps its id,
  /// place (moved to the nearest surface point when its place is no longer walkable, off the
  /// surface when none is near), velocity, speed and destination; a walking agent walks on
  /// towards its destination over the new surface, or stops when none of it is near.
  void Rebuild(NavMesh newMesh);

 private:
  struct Agent {
    NavAgentId id;
    int index = -1;  // slot in the dtCrowd; changes on Warp and Rebuild
    NavAgentParams params;
    float speed = 0;
    bool hasDestination = false;
    bool walking = false;        // has a move request it has not arrived at yet (Detour holds
                                 // it only while the speed is above 0)
    bool finalApproach = false;  // near the end: no obstacle avoidance, see DetourParams
    bool straightToEnd = false;  // its last step saw the end ahead in a straight line
    Vector3 requested;           // the point it was sent to
    Vector3 destination;         // the surface point nearest to `requested`
  };
  struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const;
  };
  using CrowdPtr = std::unique_ptr<dtCrowd, CrowdDeleter>;

  static CrowdPtr MakeCrowd(const NavMesh& mesh, const NavCrowdSettings& settings);
  static int Place(dtCrowd& crowd, const NavMesh& mesh, const NavCrowdSettings& settings, Vector3 position,
                   const Agent& agent);
  dtCrowd& Crowd() const;
  Agent& Find(NavAgentId id);
  const Agent& Find(NavAgentId id) const;
  /// Walks the agent to its destination (already resolved on the current mesh), or stops it
  /// there when it is already within its stopping distance.
  void Request(Agent& agent, const navdetail::SurfacePoint& destination);
  /// Detour's parameters for the agent in its present state (speed, walking, final approach).
  static dtCrowdAgentParams DetourParams(const Agent& agent);
  /// Hands the agent's present parameters to Detour; call after changing its state.
  void ApplyParams(const Agent& agent);
  /// Walks the agent on towards the point it was last sent to, over the current mesh; stops it
  /// when no surface lies near that point.
  void WalkOn(Agent& agent);
  /// Ends the agent's move request and zeroes its velocity: it stands where it is.
  void Stop(Agent& agent);

  // The crowd points into the mesh, so it is declared after it and destroyed first.
  NavMesh mesh_;
  CrowdPtr crowd_;
  NavCrowdSettings settings_;
  std::vector<Agent> agents_;  // sorted by id
  std::uint32_t nextId_ = 1;
  std::vector<std::pair<int, Vector3>> pinned_;  // scratch of Update: agents at speed 0
};

}  // namespace engine
