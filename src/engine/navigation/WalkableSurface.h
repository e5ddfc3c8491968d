#pragma once
// The scene's face of navigation.
//
// NavigationMark   marks its object as a walkable floor or an obstacle: a box (centre and size in
//                  the object's local space) that the next rebuild reads while the object is active.
// WalkableSurface  the walkable surface: `Rebuild()` builds it synchronously from the marks of the
//                  scene as it is now (the first build happens when the surface starts, like a
//                  surface baked with the scene). Agent radius, height, climb and cell size are its
//                  fields. A failed build (no walkable floor, bad settings) logs an error line that
//                  names the object and field and keeps the previous surface.
// NavAgent         walks its object over the surface to a destination at a set speed, on scaled
//                  time (step 1 of the frame, after the input snapshot), and faces its motion.
//                  Agents keep their place and destination across a rebuild.
//
// The crowd moves in steps of its own, NavigationSystem::kCrowdStep of scaled time (30 a second),
// whatever the frame rate: steering a crowd costs the same per step at 60 or 200 frames a second,
// and half a frame's worth of it at 60. Between steps each frame shows an agent's object where
// the agent's last step velocity takes it in the time not yet stepped, so it moves every frame;
// a turn or a stop is corrected by the next step (at 60 frames a second, by at most a sixtieth of
// a second of walking). What the game reads of an object's position is what the player sees.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Scene.h"

namespace engine {

enum class NavigationMarkKind { Floor = 0, Obstacle = 1 };

class NavigationMark final : public Component {
 public:
  NavigationMarkKind kind = NavigationMarkKind::Floor;
  Vector3 center{};
  Vector3 size{1, 1, 1};
  template <class V>
  void Fields(V& v) {
    v("kind", kind);
    v("center", center);
    v("size", size);
  }
  /// The marked box in world space.
  NavBox WorldBox() const;
};

class WalkableSurface final : public Component {
 public:
  float agentRadius = 0.3f;
  float agentHeight = 2.0f;
  float agentClimb = 0.3f;
  float cellSize = 0.15f;
  template <class V>
  void Fields(V& v) {
    v("agentRadius", agentRadius);
    v("agentHeight", agentHeight);
    v("agentClimb", agentClimb);
    v("cellSize", cellSize);
  }
  /// Builds the surface from the active marks now; false (and an error line) when it cannot.
  bool Rebuild();
  /// How many builds succeeded (tests and the headless report read it).
  int BuildCount() const { return builds_; }

  void OnStart() override;

 private:
  int builds_ = 0;
};

class NavAgent final : public Component {
 public:
  float speed = 3.5f;
  float radius = 0.3f;
  float stoppingDistance = 0.0f;
  float acceleration = 8.0f;
  bool avoidance = true;
  template <class V>
  void Fields(V& v) {
    v("speed", speed);
    v("radius", radius);
    v("stoppingDistance", stoppingDistance);
    v("acceleration", acceleration);
    v("avoidance", avoidance);
  }
  /// Sends the agent towards `point` (the nearest reachable point of the surface); false when no
  /// surface lies near it. Before the first surface exists the destination is kept and taken up
  /// when the agent joins the surface.
  bool SetDestination(Vector3 point);
  /// Metres per second; 0 stops the agent where it stands. A negative speed is refused with an
  /// error line (the agent stops).
  void SetSpeed(float metresPerSecond);
  float Speed() const { return speed; }
  std::optional<Vector3> Destination() const { return destination_; }
  bool IsOnSurface() const;

  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

 private:
  friend class NavigationSystem;
  NavAgentParams Params() const;
  NavAgentId id_{};
  std::optional<Vector3> destination_;
  Vector3 stepPosition_{};  // where the crowd's last step left the agent
  Vector3 stepVelocity_{};  // and its velocity then
};

/// Keeps its object on the walkable surface: after the frame callbacks of the usual order have
/// moved it, a position off the surface (into a counter, through a wall) is taken back to the
/// nearest point of the surface, horizontally. This is what stops a character whose movement
/// writes its position directly, as a physics body would. Without a surface it does nothing.
/// The surface is asked only when the position or the surface changed since the last frame.
class SurfaceClamp final : public Component {
 public:
  /// After every order-0 frame callback (the movement).
  int ExecutionOrder() const override { return 1000; }
  template <class V>
  void Fields(V&) {}
  void OnFrame() override;

 private:
  Vector3 checked_{};             // the position the last check left the object at
  std::uint64_t checkedOn_ = 0;   // the surface it was checked on (0: never checked)
};

/// Owns the crowd; created on first use.
class NavigationSystem final : public SceneSystem {
 public:
  /// Scaled time the crowd moves by in one step: two headless frames of 1/60 s.
  static constexpr Micros kCrowdStep = 2 * Scene::kHeadlessFrameDelta;
  /// Most steps one frame takes; a longer frame drops the time beyond them, as the clock's own
  /// clamp does, rather than stepping the crowd many times to catch up.
  static constexpr int kMaxCrowdStepsPerFrame = 4;

  explicit NavigationSystem(Scene& scene);
  ~NavigationSystem() override;
  bool HasSurface() const { return crowd_.has_value(); }
  const NavMesh* Mesh() const { return crowd_ ? &crowd_->Mesh() : nullptr; }
  /// Grows by one with every new surface (1 for the first); 0 while there is none.
  std::uint64_t SurfaceVersion() const { return surfaceVersion_; }
  /// Replaces the surface; agents move over to it.
  void SetMesh(NavMesh mesh);
  void OnFrameBegin() override;

 private:
  friend class NavAgent;
  void Join(NavAgent& agent);
  void Leave(NavAgent& agent);
  /// Shows the agent from its place and velocity in the crowd as they are now (it joined, stopped
  /// or the surface was replaced), not from the last step.
  void Settle(NavAgent& agent);
  Scene& scene_;
  std::optional<NavCrowd> crowd_;
  Micros unstepped_ = 0;  // scaled time the crowd has not stepped yet, below kCrowdStep
  std::uint64_t surfaceVersion_ = 0;
  std::vector<NavAgent*> agents_;
};

void RegisterNavigationComponents();

}  // namespace engine

ENGINE_ENUM_NAMES(engine::NavigationMarkKind, {engine::NavigationMarkKind::Floor, "Floor"},
                  {engine::NavigationMarkKind::Obstacle, "Obstacle"})
