#pragma once
// The upgrade levels turned into the numbers the shop runs on: level prices, the blank-book pile's
// production period and size, the printer's speed multiplier and the character's capacity. They
// are class-wide functions of the upgrade zone, which inherits them:
//
//   class UpgradeZone : public PlayerInteractionPlace, public UpgradeTuning { ... };
//
// so callers write `UpgradeZone::GetPlayerCapacity()`. No state: every call reads its level from
// the progress store again, so a level hook simply calls its function again after a change.
//
// The store is reached through one seam, SetLevelSource, because the store's component is built on
// top of this layer: GameSystem hands in its GetSetting when it is created (before any other
// object's creation) and an empty function when it is destroyed. Tests hand in a map.
//
// Arithmetic: integers are 32-bit two's complement (a level far beyond play wraps rather than
// overflowing into undefined behaviour); floats are single precision, multiply then add, each step
// rounded, never fused.
#include <functional>
#include <string>
#include <utility>

struct UpgradeTuning {
  static constexpr const char* YourCapacityKey = "YourCapacityLevel";  ///< the character's capacity
  static constexpr const char* CreateSpeedKey = "CreateSpeedLevel";    ///< the blank-book machine
  static constexpr const char* PrinterSpeedKey = "PrinterSpeedLevel";  ///< the printer

  /// Reads one progress key: (key, default) -> the stored value, or the default when missing.
  using LevelSource = std::function<int(const std::string& key, int defaultValue)>;
  /// Installs the progress store GetLevel reads; an empty function removes it. The source must stay
  /// valid until it is replaced or removed.
  static void SetLevelSource(LevelSource source);

  /// The level stored under one of the three keys (exact, case-sensitive; 0 when missing).
  /// engine::NotImplementedError for any other key, the empty one included;
  /// engine::MissingReferenceError while no level source is installed.
  static int GetLevel(const std::string& key);
  /// Price of the next level: 20 * L + 10 for the capacity, 25 * L + 10 for the two machines.
  /// Fails like GetLevel, before any price is formed.
  static int GetLevelUpPrice(const std::string& key);
  /// (production period in seconds: max(L * -0.05 + 1.25, 0.1), pile capacity: 5 * L + 6).
  static std::pair<float, int> GetBlankMachineData();
  /// The printer's speed multiplier L * 0.9 + 1.75; its times are divided by it.
  static float GetPrinterSpeed();
  /// (carried count: 5 * L + 6, items along Z per layer: min(count / 25 + 1, 3)).
  static std::pair<int, int> GetPlayerCapacity();
};
