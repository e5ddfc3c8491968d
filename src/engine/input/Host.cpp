/*
 * Reports which operating system the game runs on and whether it runs in the editor. The system
 * starts as the one compiled for, and both values are process-wide and can be replaced at run
 * time, so callers should ask again and not assume the build target.
 */
#include "engine/input/Host.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine {
namespace {

constexpr OperatingSystemKind BuiltFor() {
#if defined(__ANDROID__)
  return OperatingSystemKind::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
  // iPhone builds define __APPLE__ too, so this test has to come before the plain Apple one.
  return OperatingSystemKind::IPhone;
#elif defined(__APPLE__)
  return OperatingSystemKind::MacOS;
#elif defined(_WIN32)
  return OperatingSystemKind::Windows;
#else
  return OperatingSystemKind::Linux;
#endif
}

bool hostIsEditor = false;
OperatingSystemKind hostSystem = BuiltFor();

}  // namespace

bool Host::IsEditor() { return hostIsEditor; }
void Host::SetEditor(bool editor) { hostIsEditor = editor; }
OperatingSystemKind Host::OperatingSystem() { return hostSystem; }
void Host::SetOperatingSystem(OperatingSystemKind system) { hostSystem = system; }

const char* ToString(OperatingSystemKind system) {
  switch (system) {
    case OperatingSystemKind::Android: return "Android";
    case OperatingSystemKind::IPhone: return "IPhone";
    case OperatingSystemKind::Linux: return "Linux";
    case OperatingSystemKind::Windows: return "Windows";
    case OperatingSystemKind::MacOS: return "MacOS";
  }
  // Reached only by a value outside the listed enumerators, such as a cast integer.
  return "?";
}

}  // namespace engine
