#include "utility/Vector3Extension.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace Vellicor::Vector3Extension {
namespace {

float DrawToward(float c) { return engine::Random::Range(std::min(c, 0.0f), std::max(c, 0.0f)); }

float Clamp(float value, float min, float max) {
  // Not std::clamp: crossed bounds are allowed here and the maximum must win.
  if (value < min) value = min;
  if (value > max) value = max;
  return value;
}

}  // namespace

engine::Vector3 Select(engine::Vector3 vec, bool x, bool y, bool z) {
  return {x ? vec.x : 0.0f, y ? vec.y : 0.0f, z ? vec.z : 0.0f};
}

engine::Vector3 Random(engine::Vector3 vec) {
  // The draw order x, y, z is part of the contract: a seeded or scripted source relies on it.
  const float x = DrawToward(vec.x);
  const float y = DrawToward(vec.y);
  const float z = DrawToward(vec.z);
  return {x, y, z};
}

engine::Vector2 Multiply(engine::Vector2 vec, float x, float y) { return {vec.x * x, vec.y * y}; }

engine::Vector2 Div(engine::Vector2 vec, float x, float y) {
  const float inverseX = 1.0f / x;
  const float inverseY = 1.0f / y;
  return {vec.x * inverseX, vec.y * inverseY};
}

engine::Vector2 MinMax(engine::Vector2 vec, float minX, float maxX, float minY, float maxY) {
  return {Clamp(vec.x, minX, maxX), Clamp(vec.y, minY, maxY)};
}

engine::Vector3 MinMax(engine::Vector3 vec, float minX, float maxX, float minY, float maxY, float minZ, float maxZ) {
  return {Clamp(vec.x, minX, maxX), Clamp(vec.y, minY, maxY), Clamp(vec.z, minZ, maxZ)};
}

}  // namespace Vellicor::Vector3Extension
