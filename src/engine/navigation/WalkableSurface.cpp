/*
 * Builds a walkable surface from marked boxes and walks agents over it. A rebuild gathers the
 * marks, builds a mesh and hands it to NavigationSystem, which keeps it inside the crowd it owns.
 * Agents enter that system on activation, and their id_ stays 0 until there is a crowd to take
 * them. OnFrameBegin steps the crowd and writes the agents' places to their objects, while
 * SurfaceClamp reads the same mesh to pull back objects that other code has moved.
 */
#include "engine/navigation/WalkableSurface.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Mirrored scales and negative sizes both end as positive half extents: size (2, 1, -4) under
// scale (-1, 1, 0.5) gives (1, 0.5, -1) first, then (1, 0.5, 1).
NavBox NavigationMark::WorldBox() const {
  const Transform& t = GetTransform();
  const Vector3 s = t.LossyScale();
  const Vector3 half = Vector3::Scale(size, {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) * 0.5f;
  return NavBox{t.TransformPoint(center), {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)}, t.Rotation()};
}

void WalkableSurface::OnStart() { Rebuild(); }

bool WalkableSurface::Rebuild() {
  NavMeshInput input;
  for (NavigationMark* mark : GetScene().FindAll<NavigationMark>()) {
    (mark->kind == NavigationMarkKind::Obstacle ? input.obstacles : input.floors).push_back(mark->WorldBox());
  }
  // Settings not copied from the component, such as the slope limit and the partition, keep their
  // defaults.
  NavMeshSettings settings;
  settings.agentRadius = agentRadius;
  settings.agentHeight = agentHeight;
  settings.agentMaxClimb = agentClimb;
  settings.cellSize = cellSize;
  // Obstacles alone are not enough. Both failure returns come before SetMesh, so the old mesh, its
  // version and builds_ stay untouched.
  if (input.floors.empty()) {
    Log::Error("WalkableSurface on '" + Object().Name() +
               "': no walkable floor to build from (mark floors with a NavigationMark of kind Floor); the surface stays as it was");
    return false;
  }
  NavMeshBuildResult result = NavMesh::Build(input, settings);
  if (!result) {
    Log::Error("WalkableSurface on '" + Object().Name() + "': " + result.error + "; the surface stays as it was");
    return false;
  }
  GetScene().System<NavigationSystem>().SetMesh(std::move(*result.mesh));
  ++builds_;
  return true;
}

// The crowd gets these values when the agent is added; of later field changes, only a speed set
// through SetSpeed is passed on. An acceleration of 0 or less becomes 8.
NavAgentParams NavAgent::Params() const {
  NavAgentParams p;
  p.radius = std::clamp(radius, 0.05f, 1.0f);
  p.maxSpeed = std::max(speed, 0.0f);
  p.maxAcceleration = acceleration > 0 ? acceleration : 8.0f;
  p.stoppingDistance = std::max(stoppingDistance, 0.0f);
  p.avoidance = avoidance;
  return p;
}

bool NavAgent::SetDestination(Vector3 point) {
  // Stored before the checks, so Join or SetMesh can hand it to the crowd later, even though this
  // call then returns false.
  destination_ = point;
  auto* nav = GetScene().FindSystem<NavigationSystem>();
  if (!nav || !nav->crowd_ || id_.value == 0) return false;
  return nav->crowd_->SetDestination(id_, point);
}

void NavAgent::SetSpeed(float metresPerSecond) {
  // Written as a negated comparison so that NaN is refused along with negative values.
  if (!(metresPerSecond >= 0.0f)) {
    Log::Error("NavAgent on '" + Object().Name() + "': field \"speed\" cannot be negative (" +
               std::to_string(metresPerSecond) + "); the agent stops");
    metresPerSecond = 0.0f;
  }
  speed = metresPerSecond;
  auto* nav = GetScene().FindSystem<NavigationSystem>();
  if (!nav || !nav->crowd_ || id_.value == 0) return;
  nav->crowd_->SetSpeed(id_, speed);
  if (speed != 0) return;
  // Stopped where it is seen: between steps the object is shown ahead of the crowd's last step,
  // so the agent is moved up to the object's place rather than the object taken back.
  const Vector3 shown = GetTransform().Position();
  if (nav->crowd_->Position(id_) != shown) nav->crowd_->Warp(id_, shown);
  // Must follow the warp: Settle copies the crowd's position, and the old one would pull the
  // object back on the next frame.
  nav->Settle(*this);
}

bool NavAgent::IsOnSurface() const {
  auto* nav = GetScene().FindSystem<NavigationSystem>();
  return nav && nav->crowd_ && id_.value != 0 && nav->crowd_->IsOnSurface(id_);
}

void NavAgent::OnActivate() {
  // A negative speed from the fields is logged and set to 0 before Join reads it through Params.
  if (speed < 0) SetSpeed(speed);
  GetScene().System<NavigationSystem>().Join(*this);
}
void NavAgent::OnDeactivate() { GetScene().System<NavigationSystem>().Leave(*this); }
// Leaving again after a deactivation does nothing, because the agent is off the list and its id is
// cleared.
void NavAgent::OnDestroy() { GetScene().System<NavigationSystem>().Leave(*this); }

NavigationSystem::NavigationSystem(Scene& scene) : scene_(scene) {}
NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::SetMesh(NavMesh mesh) {
  ++surfaceVersion_;
  if (crowd_) {
    crowd_->Rebuild(std::move(mesh));
    for (NavAgent* a : agents_) Settle(*a);  // a place no longer walkable moved to the nearest one
    return;
  }
  // First surface: agents that activated earlier are already listed but have no id, so they are
  // added here with the destinations they kept.
  crowd_.emplace(std::move(mesh));
  for (NavAgent* a : agents_) {
    a->id_ = crowd_->AddAgent(a->GetTransform().Position(), a->Params());
    if (a->destination_) crowd_->SetDestination(a->id_, *a->destination_);
  }
  for (NavAgent* a : agents_) Settle(*a);
}

void NavigationSystem::Join(NavAgent& agent) {
  // A second entry would add the agent to the crowd twice and lose the first id.
  if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
  agents_.push_back(&agent);
  if (!crowd_) return;
  agent.id_ = crowd_->AddAgent(agent.GetTransform().Position(), agent.Params());
  if (agent.destination_) crowd_->SetDestination(agent.id_, *agent.destination_);
  Settle(agent);
}

// Frames too short for a crowd step still draw from stepPosition_, so an agent that has just
// joined would jump to a stale place without this copy.
void NavigationSystem::Settle(NavAgent& agent) {
  if (agent.id_.value == 0) return;
  agent.stepPosition_ = crowd_->Position(agent.id_);
  agent.stepVelocity_ = crowd_->Velocity(agent.id_);
}

void NavigationSystem::Leave(NavAgent& agent) {
  std::erase(agents_, &agent);
  if (crowd_ && agent.id_.value != 0) crowd_->RemoveAgent(agent.id_);
  // destination_ is left alone, so an agent that is activated again resumes its walk under a new
  // id.
  agent.id_ = {};
}

void NavigationSystem::OnFrameBegin() {
  if (!crowd_ || agents_.empty()) return;
  const Micros dt = scene_.GetClock().FrameDelta();
  if (dt <= 0) return;
  unstepped_ += dt;
  // Starting from zero, a frame of 1.5 crowd steps runs one step and carries half a step over. A
  // frame of 7 runs 4, and the 3 left are cut to just under one.
  const int steps = static_cast<int>(std::min<Micros>(unstepped_ / kCrowdStep, kMaxCrowdStepsPerFrame));
  // Below a step already, unless the frame hit the most steps: then the time beyond them is dropped.
  unstepped_ = std::min(unstepped_ - steps * kCrowdStep, kCrowdStep - 1);
  for (int step = 0; step < steps; ++step) crowd_->Update(MicrosToSeconds(kCrowdStep));
  const float ahead = MicrosToSeconds(unstepped_);
  for (NavAgent* a : agents_) {
    if (a->id_.value == 0) continue;
    Transform& t = a->GetTransform();
    if (steps > 0) {
      a->stepPosition_ = crowd_->Position(a->id_);
      a->stepVelocity_ = crowd_->Velocity(a->id_);
      // The velocity changes only in a step: the object turns to face it then.
      Vector3 v = a->stepVelocity_;
      v.y = 0;
      // The limit is on the squared speed, so below 0.01 m/s the object keeps its facing instead
      // of turning to a direction that is mostly noise.
      if (v.SqrMagnitude() > 1e-4f) t.SetRotation(Quaternion::LookRotation(v));
    }
    // At 3 m/s with 10 ms not yet stepped, the object is shown 3 cm ahead of the crowd's position.
    const Vector3 shown = a->stepPosition_ + a->stepVelocity_ * ahead;
    if (shown != t.Position()) t.SetPosition(shown);  // a standing agent's object is left untouched
  }
}

void SurfaceClamp::OnFrame() {
  const auto* nav = GetScene().FindSystem<NavigationSystem>();
  const NavMesh* mesh = nav ? nav->Mesh() : nullptr;
  if (!mesh) return;
  Transform& t = GetTransform();
  const Vector3 p = t.Position();
  // Exact comparison: a move of any size, however small, is checked.
  const bool moved = p.x != checked_.x || p.y != checked_.y || p.z != checked_.z;
  // Surface versions start at 1 and checkedOn_ at 0, so the first frame with a mesh is checked
  // even if the object has not moved.
  if (!moved && checkedOn_ == nav->SurfaceVersion()) return;
  checkedOn_ = nav->SurfaceVersion();
  checked_ = p;
  const auto nearest = mesh->FindNearestPoint(p, {3.0f, 2.0f, 3.0f});
  // With no surface in the search box the object stays where it is, and the search is not repeated
  // until it moves or the surface changes.
  if (!nearest) return;
  const float dx = nearest->x - p.x, dz = nearest->z - p.z;
  // Squared distance: corrections up to 0.1 mm are ignored. The object's own height is kept.
  if (dx * dx + dz * dz > 1e-8f) {
    t.SetPosition({nearest->x, p.y, nearest->z});
    // Read back rather than copied from nearest, so that rounding in the transform does not look
    // like a new move next frame.
    checked_ = t.Position();
  }
}

void RegisterNavigationComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<NavigationMark>("NavigationMark");
  r.Register<WalkableSurface>("WalkableSurface");
  r.Register<NavAgent>("NavAgent");
  r.Register<SurfaceClamp>("SurfaceClamp");
}

}  // namespace engine
