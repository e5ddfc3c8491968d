/*
 * Stores named parameters and advances a playback phase while "Run" is true. The setters go
 * through Write, which hands each accepted value to NoteRun; that caches the flag in running_, so
 * OnFrame needs no map lookup.
 */
#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// The indices follow the order of types in Value and must change with it.
const char* KindName(std::size_t index) {
  switch (index) {
    case 0: return "bool";
    case 1: return "integer";
    default: return "float";
  }
}

}  // namespace

void Animator::SetSpeed(float speed) {
  // One NaN added by OnFrame would stay in phase_ for good.
  if (!std::isfinite(speed)) {
    Log::Error("Animator on '" + Object().Name() + "': playback speed " + std::to_string(speed) +
               " is not a number; the speed stays " + std::to_string(speed_));
    return;
  }
  speed_ = speed;
}

void Animator::Write(std::string_view name, Value value) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) {
    parameters_.emplace(std::string(name), value);
    NoteRun(name, value);
    return;
  }
  // Returning here also skips NoteRun, so a refused write leaves running_ as it was.
  if (it->second.index() != value.index()) {
    Log::Error("Animator on '" + Object().Name() + "': parameter '" + std::string(name) + "' is " +
               KindName(it->second.index()) + ", not " + KindName(value.index()) +
               "; the write was ignored. Use the setter of its kind");
    return;
  }
  it->second = value;
  NoteRun(name, value);
}

void Animator::NoteRun(std::string_view name, const Value& value) {
  if (name != "Run") return;
  const bool* run = std::get_if<bool>(&value);
  running_ = run && *run;  // "Run" made of another kind reads as false
}

void Animator::OnFrame() {
  if (!running_) return;
  // At speed 2, a scaled delta of 0.016 s adds 0.032.
  phase_ += static_cast<double>(MicrosToSeconds(GetScene().GetClock().Delta())) * speed_;
}

}  // namespace engine
