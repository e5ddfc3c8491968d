#pragma once
// Reading a scene file from disk, within bounds: whatever the path names (a device, a pipe, a file
// that grows), at most SceneLoader::kMaxFileBytes are ever read or held.
#include <string>

namespace engine::detail {

/// The bytes of the scene file at `path`. Throws SceneLoadError naming `path` when it cannot be
/// opened or read, is not a regular file (a folder, a device, a pipe), or holds more than
/// SceneLoader::kMaxFileBytes; std::bad_alloc when its bytes do not fit in memory.
std::string ReadSceneFile(const std::string& path);

}  // namespace engine::detail
