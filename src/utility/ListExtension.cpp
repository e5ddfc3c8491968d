#include "utility/ListExtension.h"

namespace ListExtension {

std::int32_t Sum(const std::vector<std::int32_t>& list) {
  // Unsigned arithmetic wraps by definition; the conversion back is modular since C++20.
  std::uint32_t sum = 0;
  for (const std::int32_t value : list) sum += static_cast<std::uint32_t>(value);
  return static_cast<std::int32_t>(sum);
}

float Sum(const std::vector<float>& list) {
  float sum = 0.0f;
  for (const float value : list) sum += value;
  return sum;
}

}  // namespace ListExtension
