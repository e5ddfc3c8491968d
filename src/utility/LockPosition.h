#pragma once
// LockPosition: pins an object to the position it had when it started — its world position, or
// with `local` its position in its parent's space (so it keeps its offset from a moving parent).
// It writes the pinned position every frame; `local` is read again every frame, so switching it
// after the capture writes the captured vector into the other space. Uses no time.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Vellicor {

class LockPosition : public engine::Component {
 public:
  // --- scene data ---
  /// Pin the local position instead of the world position.
  bool local = false;

  LockPosition() = default;

  /// Captures the position to pin now (the local one with `local`, else the world one); runs
  /// before the first frame, and may be called again to pin the current position instead.
  void Capture();

  /// Captures once, before the first frame.
  void OnStart() override { Capture(); }
  /// Puts the object back at the pinned position.
  void OnFrame() override;

  template <class V>
  void Fields(V& v) {
    v("local", local);
  }

 private:
  engine::Vector3 _pos{};
};

}  // namespace Vellicor
