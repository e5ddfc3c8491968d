#pragma once
// An agent of a NavCrowd: its handle and the parameters it is added with.
#include <cstdint>

namespace engine {

/// Names one agent of one NavCrowd for the crowd's whole life: stable across NavCrowd::Rebuild
/// and never reused after the agent is removed. The zero value names no agent.
struct NavAgentId {
  std::uint32_t value = 0;
  friend bool operator==(NavAgentId, NavAgentId) = default;
};

/// Units: metres, seconds.
struct NavAgentParams {
  /// Body radius, used to keep agents apart. [Limits: > 0, <= NavCrowdSettings::maxAgentRadius]
  /// Clearance from walls comes from the mesh (NavMeshSettings::agentRadius), not from here.
  float radius = 0.3f;
  /// Body height, used to tell agents on different floors apart. [Limit: > 0]
  float height = 2.0f;
  /// Top speed in metres per second; also the agent's starting speed. [Limit: >= 0]
  float maxSpeed = 3.5f;
  /// How fast the velocity may change, in metres per second squared. [Limit: > 0]
  float maxAcceleration = 8.0f;
  /// The agent stops, and stays stopped, once its straight-line distance to its destination is at
  /// most this. Below NavCrowd::kArrivalDistance that distance is used instead. [Limit: >= 0]
  float stoppingDistance = 0.0f;
  /// On: while walking the agent steers around other agents, and bodies push each other apart.
  /// Off: it walks through other agents and nobody pushes it (those with avoidance on still steer
  /// around it and step out of its way).
  bool avoidance = true;
};

}  // namespace engine
