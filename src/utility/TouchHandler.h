#pragma once
// TouchHandler: polls one finger every rendered frame (also while the time scale is 0) and tells
// its subscribers through three callback lists: a press starts, the pressed flag of this frame, a
// press ends. On a device the finger is the first touch; where the host is the editor the mouse
// position stands in for it. Main thread only.
//
// The poll, while subscribed:
//   - a press is seen when at least one touch is reported, or else the primary mouse button is held;
//   - outside the editor a first touch in its ending phase (lifted this frame) makes the whole frame
//     report nothing: no callback, no field change; the release follows at the first frame with no
//     touch. A touch the system cancelled still counts as pressed;
//   - the position is the mouse position in the editor, the first touch's position elsewhere;
//   - a new press sets lastPos = touchPos and diff = (0, 0), then runs the start callbacks (they
//     still see inTouch false); then inTouch = true, diff = touchPos - lastPos and the per-frame
//     callbacks get true;
//   - a frame without a press runs the stop callbacks when a press was in progress (they still
//     see inTouch true and the last pressed positions), then inTouch = false and the per-frame
//     callbacks get false. The positions keep their last values after a release.
// Outside the editor, the mouse button held with no touch reported stands in for the first touch
// at the mouse position, without an ending phase (it ends at the first frame the button is up).
//
// Callbacks run in the order subscribed; one subscribed twice runs twice. A callback subscribed
// during a poll runs from the next poll on. A callback that throws ends that frame's poll where it
// stands (what was written before stays); the scene logs the error.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Vellicor {

class TouchHandler : public engine::Component {
 public:
  using StartCallback = std::function<void()>;
  using UpdateCallback = std::function<void(bool)>;
  using StopCallback = std::function<void()>;

  /// A press is in progress (not scene data).
  bool inTouch = false;
  /// Screen pixels where the current (or last) press started (not scene data).
  engine::Vector2 lastPos{};
  /// Screen pixels of the current (or last) press (not scene data).
  engine::Vector2 touchPos{};
  /// touchPos - lastPos (not scene data).
  engine::Vector2 diff{};

  TouchHandler() = default;

  /// Turns polling on and appends each given callback behind those already there; an empty one adds
  /// nothing and nothing is ever replaced. Returns this handler, for chaining. The callbacks are kept
  /// for the handler's life: whatever they capture must outlive it or stand their own absence.
  TouchHandler& Subscribe(StartCallback startTouch, UpdateCallback touchUpdate, StopCallback stopTouch);
  /// Turns polling off; the callbacks stay, and inTouch and the positions freeze as they are.
  void Unscbscribe();

  /// The poll (see above).
  void OnFrame() override;

  /// Nothing of the handler is scene data.
  template <class V>
  void Fields(V&) {}

 private:
  template <class F>
  using List = std::shared_ptr<const std::vector<F>>;

  template <class F>
  static void Append(List<F>& list, F callback);

  bool subscribed = false;
  // Copy on write: a poll runs over the lists as they stood when it began.
  List<StartCallback> startTouch;
  List<UpdateCallback> touchUpdate;
  List<StopCallback> stopTouch;
};

}  // namespace Vellicor
