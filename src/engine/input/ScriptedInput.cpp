/*
 * Builds a queue of per-frame snapshots from chained calls, which Input drains one per input step.
 * The chained calls only append, so down_ and position_ describe the end of the script, not the
 * frame being played. The queue is shared with the lambda given to Input, and either side may go
 * first.
 */
#include "engine/input/ScriptedInput.h"

#include <optional>
#include <string>

#include "engine/core/Errors.h"
#include "engine/input/Input.h"
#include "engine/input/detail/CheckSnapshot.h"
#include "engine/scene/Scene.h"

namespace engine {

// Shared with the pull source that Input holds, so the source never outlives what it reads.
struct ScriptedInput::Queue {
  std::deque<std::optional<InputSnapshot>> frames;  // nullopt: a frame that feeds nothing
  bool detached = false;
};

ScriptedInput::ScriptedInput(Scene& scene, Pointer pointer)
    : queue_(std::make_shared<Queue>()), pointer_(pointer) {
  // Captures the shared queue rather than this, so the source stays valid after this object is
  // destroyed.
  scene.System<Input>().SetSource([queue = queue_]() -> std::optional<InputSnapshot> {
    if (queue->detached || queue->frames.empty()) return std::nullopt;
    // Moved out before pop_front destroys the element. A queued nullopt feeds nothing, as an empty
    // queue does, but uses up one frame.
    std::optional<InputSnapshot> next = std::move(queue->frames.front());
    queue->frames.pop_front();
    return next;
  });
}

ScriptedInput::~ScriptedInput() {
  // Marks only this object's own queue, so a source attached later by another ScriptedInput is
  // untouched.
  queue_->detached = true;
  queue_->frames.clear();
}

// Reads position_, so callers update it first. For the mouse the phase survives only as button
// down or up.
void ScriptedInput::Queued(TouchPhase phase) {
  InputSnapshot s;
  if (pointer_ == Pointer::Mouse) {
    s.mousePosition = position_;
    s.mouseButtonDown = phase != TouchPhase::Ended && phase != TouchPhase::Cancelled;
  } else {
    s.touches.push_back(Touch{0, position_, phase});
  }
  queue_->frames.emplace_back(std::move(s));
}

void ScriptedInput::RequireDown(const char* what) const {
  if (!down_)
    throw ArgumentError(std::string("ScriptedInput::") + what + ": the pointer is not down; Press() first");
}

ScriptedInput& ScriptedInput::Press(Vector2 position) {
  if (down_) throw ArgumentError("ScriptedInput::Press: the pointer is already down; Release() first");
  down_ = true;
  position_ = position;
  Queued(TouchPhase::Began);
  return *this;
}

ScriptedInput& ScriptedInput::Move(Vector2 position) {
  RequireDown("Move");
  // Compared before position_ is overwritten: Press({100, 600}).Move({100, 600}) queues Began,
  // then Stationary.
  const bool moved = position != position_;
  position_ = position;
  Queued(moved ? TouchPhase::Moved : TouchPhase::Stationary);
  return *this;
}

ScriptedInput& ScriptedInput::Hold(int frames) {
  RequireDown("Hold");
  if (frames < 0) throw ArgumentError("ScriptedInput::Hold: frames is " + std::to_string(frames) + "; it must not be negative");
  for (int i = 0; i < frames; ++i) Queued(TouchPhase::Stationary);
  return *this;
}

ScriptedInput& ScriptedInput::Release() {
  RequireDown("Release");
  down_ = false;
  Queued(TouchPhase::Ended);
  return *this;
}

ScriptedInput& ScriptedInput::Cancel() {
  RequireDown("Cancel");
  down_ = false;
  Queued(TouchPhase::Cancelled);
  return *this;
}

ScriptedInput& ScriptedInput::Idle(int frames) {
  if (frames < 0) throw ArgumentError("ScriptedInput::Idle: frames is " + std::to_string(frames) + "; it must not be negative");
  for (int i = 0; i < frames; ++i) queue_->frames.emplace_back(std::nullopt);
  return *this;
}

ScriptedInput& ScriptedInput::Frame(InputSnapshot snapshot) {
  // Checked here so that a bad snapshot throws at the scripting call, before it is queued, not at
  // a later input step.
  detail::CheckSnapshot(snapshot, "ScriptedInput::Frame");
  queue_->frames.emplace_back(std::move(snapshot));
  return *this;
}

std::size_t ScriptedInput::Pending() const { return queue_->frames.size(); }

}  // namespace engine
