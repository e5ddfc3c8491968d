#pragma once
// WhenAll: waits for every task; when some failed, rethrows the first failure (in list order)
// after all have ended.
#include <vector>

#include "engine/async/Task.h"

namespace engine {

Task<void> WhenAll(std::vector<Task<void>> tasks);

}  // namespace engine
