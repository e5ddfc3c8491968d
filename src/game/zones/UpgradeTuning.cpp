/*
 * Turns stored upgrade levels into prices, periods, speeds and capacities. The public getters take
 * their level from GetLevel, which checks the key and asks the installed source, then pass it to
 * one of two arithmetic helpers. Only the source is kept between calls.
 */
#include "game/zones/UpgradeTuning.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Errors.h"

namespace {

// The function-local static is built on first use, so it exists whenever a source is installed or
// read.
UpgradeTuning::LevelSource& Source() {
  static UpgradeTuning::LevelSource source;
  return source;
}

// slope * level + offset in 32-bit two's complement.
int Affine(int slope, int level, int offset) {
  const std::uint32_t product = static_cast<std::uint32_t>(slope) * static_cast<std::uint32_t>(level);
  return static_cast<int>(product + static_cast<std::uint32_t>(offset));
}

// level * coefficient + constant, each step rounded to single precision.
float LevelTimes(int level, float coefficient, float constant) {
  const float l = static_cast<float>(level);
  const float scaled = l * coefficient;
  const float value = scaled + constant;
  return value;
}

}  // namespace

void UpgradeTuning::SetLevelSource(LevelSource source) { Source() = std::move(source); }

int UpgradeTuning::GetLevel(const std::string& key) {
  // The key is tested before the source, so an unknown key gives NotImplementedError even when no
  // source is installed.
  if (key != YourCapacityKey && key != PrinterSpeedKey && key != CreateSpeedKey) throw engine::NotImplementedError();
  const LevelSource& source = Source();
  if (!source)
    throw engine::MissingReferenceError("UpgradeZone::GetLevel(\"" + key +
                                        "\"): no progress store is installed; GameSystem installs it with "
                                        "UpgradeTuning::SetLevelSource when it is created");
  return source(key, 0);
}

int UpgradeTuning::GetLevelUpPrice(const std::string& key) {
  const int level = GetLevel(key);
  if (key == YourCapacityKey) return Affine(20, level, 10);
  // GetLevel has rejected other keys, so a machine key remains: level 2 costs 25 * 2 + 10 = 60.
  return Affine(25, level, 10);
}

std::pair<float, int> UpgradeTuning::GetBlankMachineData() {
  const int level = GetLevel(CreateSpeedKey);
  const float period = LevelTimes(level, -0.05f, 1.25f);
  // The floor takes over around level 23 (1.25 - 1.15 = 0.1), while the pile size keeps growing.
  return {std::max(period, 0.1f), Affine(5, level, 6)};
}

float UpgradeTuning::GetPrinterSpeed() { return LevelTimes(GetLevel(PrinterSpeedKey), 0.9f, 1.75f); }

std::pair<int, int> UpgradeTuning::GetPlayerCapacity() {
  const int count = Affine(5, GetLevel(YourCapacityKey), 6);
  // Integer division makes steps: level 4 carries 26, giving 2 per layer; level 9 carries 51,
  // giving the cap of 3.
  return {count, std::min(count / 25 + 1, 3)};
}
