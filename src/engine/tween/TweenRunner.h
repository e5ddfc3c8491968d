#pragma once
// The scene system that advances every tween once per frame (step 6), in creation order.
//
// Tween records are pooled and reused, and the latest tween of each pose channel is noted on the
// Transform itself, so starting a tween allocates nothing once the pool has grown: a stack of 100
// books re-laid out starts 200 tweens without touching the allocator. Records are allocated in
// blocks and never move (handles point at them); the running list is compacted only in a frame in
// which some tween ended.
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/async/Completion.h"
#include "engine/scene/SceneSystem.h"
#include "engine/tween/Tween.h"

namespace engine {

class Scene;
class Clock;

class TweenRunner final : public SceneSystem {
 public:
  explicit TweenRunner(Scene& scene);
  ~TweenRunner() override;

  /// What a tween writes. Transform kinds are kept inline (no closure per tween).
  enum class Kind { Position, LocalPosition, Rotation, LocalRotation, LocalScale, Custom };
  struct Request {
    Component* target = nullptr;
    int channel = 0;
    float seconds = 0;
    Kind kind = Kind::Custom;
    Vector3 from{}, to{};
    Quaternion fromRotation{}, toRotation{};
    // Custom kinds only: evaluated with eased progress in [0, 1]; writes the value.
    std::function<void(float)> apply;
  };
  Tween Add(Request request);
  std::size_t ActiveCount() const { return active_; }

  void OnTweens() override;
  void OnTeardown() override;

 private:
  friend class Tween;
  struct Group {
    int remaining = 0;
    CompletionSource<void> done;
  };
  // Hot fields first: the per-frame pass reads the first cache line or two of each tween.
  struct State {
    Component* target = nullptr;
    // Keeps the target's memory (not its life) until the tween ends, so the per-frame check
    // is one flag on the target itself.
    std::shared_ptr<const void> targetMemory;
    Micros elapsed = 0;
    Micros duration = 0;
    std::int64_t startFrame = 0;
    Ease ease = Ease::Linear;
    Kind kind = Kind::Custom;
    bool ended = false;
    bool superseded = false;  // a later tween drives the same property
    Vector3 from, to;
    Quaternion fromRotation, toRotation;
    std::uint64_t id = 0;
    int channel = 0;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
    std::shared_ptr<CompletionSource<void>> done;
    std::vector<std::shared_ptr<Group>> groups;
  };
  State* Find(const Tween& handle) const;
  void End(State& s, bool runCallback);
  State*& LatestSlot(State& s);
  static void Apply(State& s, float k);
  Task<void> WhenAll(const std::vector<Tween>& tweens);

  Clock& clock_;
  std::deque<State> records_;      // every record ever made; a deque never moves its elements
  std::vector<State*> tweens_;     // running (and ended since the last compaction), in creation order
  std::vector<State*> pool_;       // ended and out of tweens_, ready for reuse
  std::size_t endedInList_ = 0;    // records of tweens_ that have ended
  struct KeyHash {
    std::size_t operator()(const std::pair<const void*, int>& k) const {
      return std::hash<const void*>()(k.first) * 31u + static_cast<std::size_t>(k.second);
    }
  };
  // Latest tween of custom channels (UI fades and the like); pose channels live on the Transform.
  std::unordered_map<std::pair<const void*, int>, State*, KeyHash> customLatest_;
  std::uint64_t nextId_ = 1;
  std::size_t active_ = 0;
};

}  // namespace engine
