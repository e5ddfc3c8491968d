#pragma once
// Animator: the parameters an animation controller reads (bool, int, float, by name) and the
// playback speed. Nothing here plays clips: the front end reads the parameters and Phase() and
// poses the model it draws (a walking character bobs while "Run" is true).
//
// Parameters are created on their first write; a name never written reads as false / 0 / 0.0f.
// A name keeps the kind it was first written with: a write of another kind is refused with an
// error line naming the object, the parameter and both kinds (it is a fault in the caller), and
// a read of another kind gives that kind's zero value.
// The parameters are run-time state: a clone starts with none (only `controller` and `speed`
// are serialized).
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/scene/Component.h"

namespace engine {

class Animator final : public Component {
 public:
  /// The bool parameter `name`; false when it was never written.
  bool GetBool(std::string_view name) const { return Read<bool>(name); }
  /// Sets the bool parameter `name`, creating it on first write.
  void SetBool(std::string_view name, bool value) { Write(name, value); }
  /// The integer parameter `name`; 0 when it was never written.
  int GetInteger(std::string_view name) const { return Read<int>(name); }
  /// Sets the integer parameter `name`, creating it on first write.
  void SetInteger(std::string_view name, int value) { Write(name, value); }
  /// The float parameter `name`; 0 when it was never written.
  float GetFloat(std::string_view name) const { return Read<float>(name); }
  /// Sets the float parameter `name`, creating it on first write.
  void SetFloat(std::string_view name, float value) { Write(name, value); }
  /// True once `name` has been written (of any kind).
  bool HasParameter(std::string_view name) const { return parameters_.find(name) != parameters_.end(); }

  /// Playback speed: 1 plays clips as authored, 0 holds them; negative plays backwards.
  float Speed() const { return speed_; }
  /// Sets the playback speed; a value that is not finite is refused with an error line.
  void SetSpeed(float speed);

  /// Seconds of "Run" playback: grows by the frame's scaled delta × Speed() in every frame in
  /// which the bool "Run" is true (so it stands still while paused or idle). The front end
  /// derives the walking motion from it; it never resets.
  float Phase() const { return static_cast<float>(phase_); }
  /// The controller (model) the front end plays for this animator; scene data.
  const std::string& Controller() const { return controller_; }

  void OnFrame() override;

  template <class V>
  void Fields(V& v) {
    v("controller", controller_);
    v("speed", speed_);
  }

 private:
  using Value = std::variant<bool, int, float>;
  template <class T>
  T Read(std::string_view name) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return T{};
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : T{};
  }
  void Write(std::string_view name, Value value);
  void NoteRun(std::string_view name, const Value& value);

  std::string controller_;
  float speed_ = 1.0f;
  double phase_ = 0;  // double: an hour of running still advances by whole frames
  bool running_ = false;  // the bool "Run", kept apart: every frame reads it
  std::map<std::string, Value, std::less<>> parameters_;
};

}  // namespace engine
