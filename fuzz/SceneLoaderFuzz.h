#pragma once
// One fuzz input through the scene loader: load it into a fresh scene, then clone its templates
// and run a frame. Any exception but SceneLoadError escapes (and so fails the run).
#include <cstddef>
#include <cstdint>

namespace fuzz {

void Setup();
/// True when the input loaded, false when the loader refused it.
bool RunOne(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
