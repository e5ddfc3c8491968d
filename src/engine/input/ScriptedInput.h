#pragma once
// ScriptedInput: a test's pointer. It queues one snapshot per frame and hands them to the
// scene's Input system, one at each input step, with the phases a device would report:
//
//   ScriptedInput finger(scene);
//   finger.Press({100, 600}).Hold(2).Move({160, 600}).Release();
//   Frames(5);  // Began, Stationary, Stationary, Moved, Ended
//
// A frame with nothing queued feeds nothing, so Input's carry-over rule applies (a held finger
// reads Stationary, an Ended one is gone). One pointer only: finger 0, or the primary mouse
// button when made with Pointer::Mouse (then no touch is reported). Frame() queues a raw
// snapshot for anything else (two fingers, a touch together with the mouse).
// Lifetime: attach it after the scene exists; it stops feeding when it is destroyed (the queue
// left behind is dropped). A later ScriptedInput on the same scene replaces the earlier one.
#include <cstddef>
#include <deque>
#include <memory>

#include "engine/input/InputSnapshot.h"

namespace engine {

class Scene;

class ScriptedInput {
 public:
  enum class Pointer { Finger, Mouse };

  explicit ScriptedInput(Scene& scene, Pointer pointer = Pointer::Finger);
  ~ScriptedInput();
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;

  /// One frame: the pointer goes down at `position` (Began). ArgumentError while already down.
  ScriptedInput& Press(Vector2 position);
  /// One frame: the held pointer is at `position` (Moved; Stationary when it did not change).
  ScriptedInput& Move(Vector2 position);
  /// `frames` frames of the held pointer staying where it is (Stationary).
  ScriptedInput& Hold(int frames = 1);
  /// One frame: the pointer lifts where it is (Ended).
  ScriptedInput& Release();
  /// One frame: the system takes the finger away (Cancelled); for the mouse, like Release.
  ScriptedInput& Cancel();
  /// `frames` frames that feed nothing (Input carries the previous frame over).
  ScriptedInput& Idle(int frames = 1);
  /// One frame of exactly `snapshot`; the scripted pointer's own state is not changed by it.
  /// ArgumentError for a position that is not finite.
  ScriptedInput& Frame(InputSnapshot snapshot);

  /// Frames still queued.
  std::size_t Pending() const;
  /// The scripted pointer is down after the frames queued so far.
  bool IsDown() const { return down_; }

 private:
  struct Queue;
  void Queued(TouchPhase phase);
  void RequireDown(const char* what) const;

  std::shared_ptr<Queue> queue_;
  Pointer pointer_;
  bool down_ = false;
  Vector2 position_;
};

}  // namespace engine
