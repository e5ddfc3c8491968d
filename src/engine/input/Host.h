#pragma once
// Host: what the game runs on. Class-wide values that the front end sets once at start-up,
// before the scene loads; tests may set them and must put them back.
//
// IsEditor() is true where the mouse stands in for the finger as the mouse: touch-driven code
// (the touch dispatcher) then follows the mouse fields. It stays false (the default) on a device
// and on the desktop, whose front end reports the mouse as a touch instead (docs/engine.md,
// Input), so the first touch is used.
// OperatingSystem() defaults to the system this program was built for; the desktop build on
// Linux reports Linux.
namespace engine {

enum class OperatingSystemKind { Android, IPhone, Linux, Windows, MacOS };

class Host {
 public:
  /// True when the mouse fields stand in for the finger; false by default (also on the desktop).
  static bool IsEditor();
  /// Set once by the front end at start-up (tests: set and restore).
  static void SetEditor(bool editor);
  /// The operating system the game runs on.
  static OperatingSystemKind OperatingSystem();
  /// Overrides the built-for system (tests: set and restore).
  static void SetOperatingSystem(OperatingSystemKind system);
};

const char* ToString(OperatingSystemKind system);

}  // namespace engine
