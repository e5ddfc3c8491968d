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

  struct Spec {
    Component* target = nullptr;
    int channel = 0;
    float seconds = 0;
    // Sampling: evaluated with eased progress in [0, 1]; writes the value.
    std::function<void(float)> apply;
  };
  Tween Add(Spec spec);
  std::size_t ActiveCount() const { return byId_.size(); }

  void OnTweens() override;
  void OnTeardown() override;

 private:
  friend class Tween;
  struct State {
    std::uint64_t id;
    Component* target;
    std::weak_ptr<const void> targetOwner;
    std::pair<const void*, int> key;
    Micros duration;
    Micros elapsed = 0;
    std::int64_t startFrame;
    Ease ease;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
    std::shared_ptr<CompletionSource<void>> done;
    bool ended = false;
  };
  State* Find(std::uint64_t id) const;
  void End(State& s, bool runCallback);
  bool IsLatest(const State& s) const;

  Clock& clock_;
  std::vector<std::unique_ptr<State>> tweens_;
  std::unordered_map<std::uint64_t, State*> byId_;
  std::map<std::pair<const void*, int>, std::uint64_t> latest_;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
