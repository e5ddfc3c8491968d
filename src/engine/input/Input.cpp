/*
 * Turns fed snapshots into one snapshot that stays fixed for the whole frame. Feed checks a
 * snapshot and parks it in pending_; OnFrameBegin then promotes it to current_ or ages the old
 * one. The static readers go through Current() and Of() to current_, so they need no null checks
 * even without a scene.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/input/detail/CheckSnapshot.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Readers return references, so the fallback must outlive the call; a static object does.
const InputSnapshot& Empty() {
  static const InputSnapshot empty;
  return empty;
}

}  // namespace

Input::Input(Scene& /*scene*/) {}

void Input::Feed(InputSnapshot snapshot) {
  detail::CheckSnapshot(snapshot, "Input::Feed");
  pending_ = std::move(snapshot);
}

void Input::SetSource(Source source) { source_ = std::move(source); }

void Input::OnFrameBegin() {
  // Pulled snapshots go through Feed, so they get the same check and overwrite a pending one.
  if (source_)
    if (std::optional<InputSnapshot> pulled = source_()) Feed(std::move(*pulled));
  if (pending_) {
    current_ = std::move(*pending_);
    pending_.reset();
    return;
  }
  // Drop finished touches before the loop below, which would otherwise turn Ended into Stationary
  // and keep a lifted finger down.
  std::erase_if(current_.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
  });
  for (Touch& t : current_.touches) t.phase = TouchPhase::Stationary;
}

const InputSnapshot& Input::Of(const Scene& scene) {
  const Input* input = scene.FindSystem<Input>();
  return input ? input->Snapshot() : Empty();
}

const InputSnapshot& Input::Current() {
  const Scene* scene = Scene::TryCurrent();
  return scene ? Of(*scene) : Empty();
}

int Input::TouchCount() { return static_cast<int>(Current().touches.size()); }

Touch Input::GetTouch(int index) {
  const auto& touches = Current().touches;
  if (index < 0 || index >= static_cast<int>(touches.size()))
    throw ArgumentError("Input::GetTouch(" + std::to_string(index) + "): there " +
                        (touches.size() == 1 ? "is 1 touch" : "are " + std::to_string(touches.size()) + " touches") +
                        " this frame; check Input::TouchCount() first");
  return touches[static_cast<std::size_t>(index)];
}

Vector2 Input::MousePosition() { return Current().mousePosition; }

bool Input::GetMouseButton(int button) {
  if (button < 0)
    throw ArgumentError("Input::GetMouseButton(" + std::to_string(button) + "): buttons count from 0 (primary)");
  return button == 0 && Current().mouseButtonDown;
}

}  // namespace engine
