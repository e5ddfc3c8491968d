#pragma once
// The scene system that advances every tween once per frame (step 6), in creation order.
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <variant>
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

  /// What a tween writes. Transform kinds are kept inline (no closure per tween): the frame
  /// touches as little memory per tween as it can.
  enum class Kind { Position, LocalPosition, Rotation, LocalRotation, LocalScale, Custom };
  struct Spec {
    Component* target = nullptr;
    int channel = 0;
    float seconds = 0;
    Kind kind = Kind::Custom;
    Vector3 from{}, to{};
    Quaternion fromRotation{}, toRotation{};
    // Custom kinds only: evaluated with eased progress in [0, 1]; writes the value.
    std::function<void(float)> apply;
  };
  Tween Add(Spec spec);
  std::size_t ActiveCount() const { return byId_.size(); }

  void OnTweens() override;
  void OnTeardown() override;

 private:
  friend class Tween;
  // Hot fields first: the per-frame pass reads the first cache line or two of each tween.
  struct State {
    Component* target;
    // Keeps the target's memory (not its life) until the tween ends, so the per-frame check
    // is one flag on the target itself.
    std::shared_ptr<const void> targetMemory;
    Micros elapsed = 0;
    Micros duration;
    std::int64_t startFrame;
    Ease ease;
    Kind kind;
    bool ended = false;
    bool superseded = false;  // a later tween drives the same property
    Vector3 from, to;
    Quaternion fromRotation, toRotation;
    std::uint64_t id;
    std::pair<const void*, int> key;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
    std::shared_ptr<CompletionSource<void>> done;
  };
  State* Find(std::uint64_t id) const;
  void End(State& s, bool runCallback);
  bool IsLatest(const State& s) const;
  static void Apply(State& s, float k);

  Clock& clock_;
  std::vector<std::unique_ptr<State>> tweens_;
  std::unordered_map<std::uint64_t, State*> byId_;
  struct KeyHash {
    std::size_t operator()(const std::pair<const void*, int>& k) const {
      return std::hash<const void*>()(k.first) * 31u + static_cast<std::size_t>(k.second);
    }
  };
  std::unordered_map<std::pair<const void*, int>, State*, KeyHash> latest_;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
