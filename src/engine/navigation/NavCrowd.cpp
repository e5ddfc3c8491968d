#include "engine/navigation/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/Errors.h"
#include "engine/navigation/detail/NavMeshDetour.h"

namespace engine {

namespace {

constexpr int kMaxCrowdAgents = 256;
// Agents share one avoidance configuration and one query filter.
constexpr unsigned char kAvoidanceConfig = 0;
// An agent without avoidance, or held at speed 0, looks for neighbours only this close, which in
// practice is none: it neither steers around nor is pushed by other agents.
constexpr float kNoAvoidanceQueryRange = 1e-3f;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string Text(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

void CheckParams(const NavAgentParams& p, const NavCrowdSettings& settings) {
  auto bad = [](const char* field, float value, const std::string& need) {
    throw ArgumentError(std::string("NavAgentParams.") + field + " is " + Text(value) + " but must be " + need);
  };
  if (!(p.radius > 0 && p.radius <= settings.maxAgentRadius))
    bad("radius", p.radius,
        "greater than 0 and at most NavCrowdSettings.maxAgentRadius (" + Text(settings.maxAgentRadius) + " m)");
  if (!(p.height > 0) || !std::isfinite(p.height)) bad("height", p.height, "a finite height greater than 0 metres");
  if (!(p.maxSpeed >= 0) || !std::isfinite(p.maxSpeed)) bad("maxSpeed", p.maxSpeed, "a finite speed >= 0 m/s");
  if (!(p.maxAcceleration > 0) || !std::isfinite(p.maxAcceleration))
    bad("maxAcceleration", p.maxAcceleration, "a finite acceleration greater than 0 m/s^2 (with 0 it never moves)");
  if (!(p.stoppingDistance >= 0) || !std::isfinite(p.stoppingDistance))
    bad("stoppingDistance", p.stoppingDistance, "a finite distance >= 0 metres");
}

void CheckPoint(Vector3 point, const char* function, const char* name) {
  if (Finite(point)) return;
  std::ostringstream text;
  text << "NavCrowd::" << function << ": " << name << " " << point << " must be finite";
  throw ArgumentError(text.str());
}

void ZeroVelocity(dtCrowdAgent& agent) {
  dtVset(agent.vel, 0, 0, 0);
  dtVset(agent.nvel, 0, 0, 0);
  dtVset(agent.dvel, 0, 0, 0);
}

}  // namespace

void NavCrowd::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }

// An agent at speed 0 is held where it stands (see Update), so Detour is given nothing to steer
// for it: no move target (it is asked for again when the agent gets a speed back) and no path
// upkeep. Nor does it look for neighbours: Detour moves an agent in its collision passes only
// away from the neighbours it found itself, so one that finds none stands like a post while the
// others, who still see it, are pushed out of it. (Update still puts it back should anything
// have moved it.)
//
// Obstacle avoidance runs only while an agent walks, and not on its final approach. Detour's
// avoidance keeps an agent one radius away from the surface's edges, but the surface is already
// shrunk by the agent radius, so a destination at its edge (beside an obstacle, or the nearest
// point to one off the surface) would never be reached; the path corridor alone keeps the agent
// on the surface. An agent standing still does not dodge others either: it is pushed, as
// bodies are, unless its speed is 0.
dtCrowdAgentParams NavCrowd::DetourParams(const Agent& agent) {
  const NavAgentParams& p = agent.params;
  dtCrowdAgentParams d{};
  d.radius = p.radius;
  d.height = p.height;
  d.maxAcceleration = p.maxAcceleration;
  d.maxSpeed = agent.speed;
  // Ranges as in Detour's samples, the neighbour range a little shorter: 8 radii is 2.4 m for a
  // shopper, plenty at walking speed, and each wall segment in range costs time in every step.
  d.collisionQueryRange = p.avoidance && agent.speed > 0 ? p.radius * 8.0f : kNoAvoidanceQueryRange;
  d.pathOptimizationRange = p.radius * 30.0f;
  d.separationWeight = p.avoidance ? 2.0f : 0.0f;
  if (agent.speed == 0) return d;  // held: no steering, no path upkeep (updateFlags 0)
  d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
  // Looking for a shortcut (a ray cast every step) can only straighten a path that turns.
  if (!agent.straightToEnd) d.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
  if (p.avoidance) d.updateFlags |= DT_CROWD_SEPARATION;
  if (p.avoidance && agent.walking && !agent.finalApproach)
    d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  d.obstacleAvoidanceType = kAvoidanceConfig;
  d.queryFilterType = 0;
  return d;
}

void NavCrowd::ApplyParams(const Agent& agent) {
  const dtCrowdAgentParams params = DetourParams(agent);
  crowd_->updateAgentParameters(agent.index, &params);
}

NavCrowd::CrowdPtr NavCrowd::MakeCrowd(const NavMesh& mesh, const NavCrowdSettings& settings) {
  CrowdPtr crowd(dtAllocCrowd());
  if (!crowd || !crowd->init(settings.maxAgents, settings.maxAgentRadius, mesh.Get().mesh.get()))
    throw ArgumentError("NavCrowd could not allocate room for NavCrowdSettings.maxAgents = " +
                        std::to_string(settings.maxAgents) + " agents");
  // Adaptive sampling of 5 directions on 2 rings, refined once: what Detour's samples call low
  // quality. Avoidance is the largest part of a step and each refinement adds a third to it, for
  // little visible gain among a few dozen shoppers.
  dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(kAvoidanceConfig);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 1;
  crowd->setObstacleAvoidanceParams(kAvoidanceConfig, &avoidance);
  return crowd;
}

NavCrowd::NavCrowd(NavMesh mesh, const NavCrowdSettings& settings) : mesh_(std::move(mesh)), settings_(settings) {
  if (settings.maxAgents < 1 || settings.maxAgents > kMaxCrowdAgents)
    throw ArgumentError("NavCrowdSettings.maxAgents is " + std::to_string(settings.maxAgents) +
                        " but must be from 1 to " + std::to_string(kMaxCrowdAgents));
  if (!(settings.maxAgentRadius > 0) || !std::isfinite(settings.maxAgentRadius))
    throw ArgumentError("NavCrowdSettings.maxAgentRadius is " + Text(settings.maxAgentRadius) +
                        " but must be a finite radius greater than 0 metres");
  const Vector3 e = settings.searchExtents;
  if (!Finite(e) || e.x < 0 || e.y < 0 || e.z < 0)
    throw ArgumentError("NavCrowdSettings.searchExtents must be finite half-sizes >= 0 in metres");
  crowd_ = MakeCrowd(mesh_, settings_);
}

NavCrowd::NavCrowd(NavCrowd&&) noexcept = default;

NavCrowd& NavCrowd::operator=(NavCrowd&& other) noexcept {
  if (this == &other) return *this;
  crowd_.reset();  // before the mesh it points into goes
  mesh_ = std::move(other.mesh_);
  crowd_ = std::move(other.crowd_);
  settings_ = other.settings_;
  agents_ = std::move(other.agents_);
  nextId_ = other.nextId_;
  return *this;
}

NavCrowd::~NavCrowd() = default;

dtCrowd& NavCrowd::Crowd() const {
  if (!crowd_) throw MissingReferenceError("NavCrowd was moved from; use the crowd it was moved into");
  return *crowd_;
}

const NavMesh& NavCrowd::Mesh() const {
  Crowd();
  return mesh_;
}

NavCrowd::Agent& NavCrowd::Find(NavAgentId id) {
  return const_cast<Agent&>(static_cast<const NavCrowd*>(this)->Find(id));
}

const NavCrowd::Agent& NavCrowd::Find(NavAgentId id) const {
  Crowd();
  auto it = std::lower_bound(agents_.begin(), agents_.end(), id.value,
                             [](const Agent& a, std::uint32_t value) { return a.id.value < value; });
  if (it == agents_.end() || it->id != id)
    throw KeyNotFoundError("NavCrowd has no agent " + std::to_string(id.value) +
                           " (it was removed, never added, or belongs to another crowd)");
  return *it;
}

int NavCrowd::Place(dtCrowd& crowd, const NavMesh& mesh, const NavCrowdSettings& settings, Vector3 position,
                    const Agent& agent) {
  const auto nearest = mesh.Get().Nearest(position, settings.searchExtents);
  float pos[3];
  navdetail::ToFloats(nearest ? nearest->position : position, pos);
  const dtCrowdAgentParams params = DetourParams(agent);
  return crowd.addAgent(pos, &params);
}

NavAgentId NavCrowd::AddAgent(Vector3 position, const NavAgentParams& params) {
  CheckPoint(position, "AddAgent", "position");
  CheckParams(params, settings_);
  Agent agent;
  agent.params = params;
  agent.speed = params.maxSpeed;
  agent.index = Place(Crowd(), mesh_, settings_, position, agent);
  if (agent.index < 0)
    throw ArgumentError("NavCrowd is full: it holds NavCrowdSettings.maxAgents = " +
                        std::to_string(settings_.maxAgents) + " agents; remove one or allow more");
  agent.id = NavAgentId{nextId_++};
  agents_.push_back(agent);
  return agent.id;
}

void NavCrowd::RemoveAgent(NavAgentId id) {
  const Agent& agent = Find(id);
  crowd_->removeAgent(agent.index);
  agents_.erase(agents_.begin() + (&agent - agents_.data()));
}

void NavCrowd::Request(Agent& agent, const navdetail::SurfacePoint& destination) {
  agent.hasDestination = true;
  agent.destination = destination.position;
  agent.finalApproach = false;
  agent.straightToEnd = false;
  const dtCrowdAgent* a = crowd_->getAgent(agent.index);
  const float arrival = std::max(agent.params.stoppingDistance, kArrivalDistance);
  if (Vector3::Distance(navdetail::FromFloats(a->npos), destination.position) <= arrival) {
    Stop(agent);
    return;
  }
  if (agent.speed == 0) {
    agent.walking = true;  // Detour gets the request when the agent gets a speed (SetSpeed)
    ApplyParams(agent);
    return;
  }
  float pos[3];
  navdetail::ToFloats(destination.position, pos);
  agent.walking = crowd_->requestMoveTarget(agent.index, destination.polygon, pos);
  ApplyParams(agent);
}

void NavCrowd::WalkOn(Agent& agent) {
  if (const auto target = mesh_.Get().Nearest(agent.requested, settings_.searchExtents)) {
    Request(agent, *target);
  } else {
    Stop(agent);
  }
}

void NavCrowd::Stop(Agent& agent) {
  crowd_->resetMoveTarget(agent.index);
  ZeroVelocity(*crowd_->getEditableAgent(agent.index));
  agent.walking = false;
  agent.finalApproach = false;
  ApplyParams(agent);
}

bool NavCrowd::SetDestination(NavAgentId id, Vector3 point) {
  CheckPoint(point, "SetDestination", "point");
  Agent& agent = Find(id);
  if (crowd_->getAgent(agent.index)->state != DT_CROWDAGENT_STATE_WALKING) return false;
  const auto nearest = mesh_.Get().Nearest(point, settings_.searchExtents);
  if (!nearest) return false;
  agent.requested = point;
  Request(agent, *nearest);
  return true;
}

std::optional<Vector3> NavCrowd::Destination(NavAgentId id) const {
  const Agent& agent = Find(id);
  if (!agent.hasDestination) return std::nullopt;
  return agent.destination;
}

void NavCrowd::SetSpeed(NavAgentId id, float speed) {
  if (!(speed >= 0) || !std::isfinite(speed))
    throw ArgumentError("NavCrowd::SetSpeed: speed is " + Text(speed) + " but must be a finite speed >= 0 m/s");
  Agent& agent = Find(id);
  const bool wasHeld = agent.speed == 0;
  agent.speed = speed;
  if (speed == 0) {
    if (!wasHeld && agent.walking) crowd_->resetMoveTarget(agent.index);
    ApplyParams(agent);
    ZeroVelocity(*crowd_->getEditableAgent(agent.index));
  } else if (wasHeld && agent.walking) {
    WalkOn(agent);
  } else {
    ApplyParams(agent);
  }
}

bool NavCrowd::Warp(NavAgentId id, Vector3 position) {
  CheckPoint(position, "Warp", "position");
  Agent& agent = Find(id);
  const auto nearest = mesh_.Get().Nearest(position, settings_.searchExtents);
  if (!nearest) return false;
  // Detour has no warp: a fresh slot at the new place resets the corridor and the velocity.
  crowd_->removeAgent(agent.index);
  const bool wasWalking = agent.walking;
  agent.walking = false;
  agent.finalApproach = false;
  agent.index = Place(*crowd_, mesh_, settings_, nearest->position, agent);  // the freed slot is free again
  if (wasWalking) WalkOn(agent);
  return true;
}

Vector3 NavCrowd::Position(NavAgentId id) const {
  return navdetail::FromFloats(crowd_->getAgent(Find(id).index)->npos);
}

Vector3 NavCrowd::Velocity(NavAgentId id) const {
  return navdetail::FromFloats(crowd_->getAgent(Find(id).index)->vel);
}

bool NavCrowd::IsOnSurface(NavAgentId id) const {
  return crowd_->getAgent(Find(id).index)->state == DT_CROWDAGENT_STATE_WALKING;
}

void NavCrowd::Update(float dtSeconds) {
  if (!(dtSeconds >= 0) || !std::isfinite(dtSeconds))
    throw ArgumentError("NavCrowd::Update: dtSeconds is " + Text(dtSeconds) + " but must be finite and >= 0");
  dtCrowd& crowd = Crowd();
  if (dtSeconds == 0 || agents_.empty()) return;

  // Detour lets neighbours push an agent even when it has no speed; undo that afterwards so an
  // agent at speed 0 stands exactly where it stood.
  pinned_.clear();
  for (const Agent& agent : agents_)
    if (agent.speed == 0) pinned_.emplace_back(agent.index, navdetail::FromFloats(crowd.getAgent(agent.index)->npos));

  for (Agent& agent : agents_) {
    if (!agent.walking || agent.speed == 0) continue;
    const dtCrowdAgent& a = *crowd.getAgent(agent.index);
    // The corners of the last step: the end itself, in a straight line, or a turn before it.
    const bool straight = a.ncorners == 1 && (a.cornerFlags[0] & DT_STRAIGHTPATH_END) != 0;
    if (straight != agent.straightToEnd) {
      agent.straightToEnd = straight;
      ApplyParams(agent);
    }
    if (!agent.params.avoidance || agent.finalApproach) continue;
    const Vector3 end = a.targetState == DT_CROWDAGENT_TARGET_VALID ? navdetail::FromFloats(a.corridor.getTarget())
                                                                     : agent.destination;
    // Within Detour's own slow-down radius; an agent held off an edge by avoidance stops there.
    if (Vector3::Distance(navdetail::FromFloats(a.npos), end) <= 2 * agent.params.radius) {
      agent.finalApproach = true;
      ApplyParams(agent);
    }
  }

  crowd.update(dtSeconds, nullptr);

  NavMesh::Detour& mesh = mesh_.Get();
  for (const auto& [index, position] : pinned_) {
    dtCrowdAgent& a = *crowd.getEditableAgent(index);
    if (navdetail::FromFloats(a.npos) != position) {
      float pos[3];
      navdetail::ToFloats(position, pos);
      a.corridor.movePosition(pos, mesh.query.get(), crowd.getFilter(a.params.queryFilterType));
      dtVcopy(a.npos, a.corridor.getPos());
    }
    ZeroVelocity(a);
  }

  for (Agent& agent : agents_) {
    if (!agent.walking || agent.speed == 0) continue;  // a held agent has not moved
    const dtCrowdAgent& a = *crowd.getAgent(agent.index);
    if (a.state != DT_CROWDAGENT_STATE_WALKING) continue;
    if (a.targetState == DT_CROWDAGENT_TARGET_FAILED) {
      // Detour gives up on a path search that failed; an agent never does, it asks again.
      if (const auto target = mesh.Nearest(agent.destination, settings_.searchExtents)) Request(agent, *target);
      continue;
    }
    const Vector3 position = navdetail::FromFloats(a.npos);
    const float arrival = std::max(agent.params.stoppingDistance, kArrivalDistance);
    // An unreachable destination is arrived at the end of the partial path, the corridor's target.
    const bool arrived =
        Vector3::Distance(position, agent.destination) <= arrival ||
        (a.targetState == DT_CROWDAGENT_TARGET_VALID &&
         Vector3::Distance(position, navdetail::FromFloats(a.corridor.getTarget())) <= arrival);
    if (arrived) Stop(agent);
  }
}

void NavCrowd::Rebuild(NavMesh newMesh) {
  dtCrowd& old = Crowd();
  // Everything is placed on the new crowd before anything is replaced, so a failure leaves the
  // crowd as it was.
  CrowdPtr crowd = MakeCrowd(newMesh, settings_);
  std::vector<int> indices;
  indices.reserve(agents_.size());
  for (const Agent& agent : agents_) {
    const dtCrowdAgent& before = *old.getAgent(agent.index);
    const int index = Place(*crowd, newMesh, settings_, navdetail::FromFloats(before.npos), agent);
    if (index < 0) throw ArgumentError("NavCrowd::Rebuild could not re-add agent " + std::to_string(agent.id.value));
    dtVcopy(crowd->getEditableAgent(index)->vel, before.vel);
    indices.push_back(index);
  }
  crowd_ = std::move(crowd);  // the old crowd goes before the old mesh it points into
  mesh_ = std::move(newMesh);

  for (size_t i = 0; i < agents_.size(); ++i) {
    Agent& agent = agents_[i];
    agent.index = indices[i];
    if (!agent.walking) continue;
    if (crowd_->getAgent(agent.index)->state == DT_CROWDAGENT_STATE_WALKING) {
      WalkOn(agent);
    } else {
      Stop(agent);
    }
  }
}

}  // namespace engine
