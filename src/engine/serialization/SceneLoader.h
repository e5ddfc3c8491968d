#pragma once
// Loads a scene file (JSON; the format is described in docs/scene-format.md) into a scene.
//
// A load validates the whole file before it creates anything: a file with any fault creates
// nothing and throws SceneLoadError naming the file, the object, the component and the field.
// Then it creates the templates and the objects in file order inside one batch, writes every
// serialized field (references resolved by id), and closes the batch, which runs the creation
// callbacks of the active objects in execution order. Objects inactive at load are created at
// their first activation; templates are never created, only cloned.
//
// Component types come from ComponentRegistry: any registered type with a default constructor
// can appear in a file. A factory must only construct: the loader makes instances while it
// validates and drops them when the file is refused.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/scene/Scene.h"
#include "engine/serialization/SceneLoadError.h"
#include "engine/serialization/SceneLoadResult.h"

namespace engine {

class SceneLoader {
 public:
  /// Reads the file at `path` and loads it into `scene`; messages name the file by `path`.
  /// Throws SceneLoadError when the file cannot be read or is refused (then nothing was created):
  /// also when it is not a regular file or holds more than kMaxFileBytes (checked before reading),
  /// and when memory runs out while it loads (should that happen while the objects are being
  /// created, those made so far stay).
  static SceneLoadResult LoadFile(Scene& scene, const std::string& path);
  /// Loads scene text into `scene`; messages name it `displayName`. Same contract as LoadFile.
  static SceneLoadResult LoadText(Scene& scene, std::string_view text, std::string_view displayName);

  /// The largest scene file LoadFile reads, in bytes (1 MiB; the shop is about 116 KB). Loading
  /// takes some tens of times the file's size in memory, so this bounds what a file can ask for.
  static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
  /// Objects may nest this many levels deep (roots are level 1).
  static constexpr int kMaxObjectDepth = 100;
  /// Serialized fields (lists and records inside each other) may nest this many levels deep.
  static constexpr int kMaxFieldDepth = 32;
};

}  // namespace engine
