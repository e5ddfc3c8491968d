#pragma once
// Keeping a damaged database instead of destroying it: the player's progress may still be
// recoverable by hand, so the store moves the file out of its way and never overwrites an earlier
// one that was moved aside.
#include <filesystem>

namespace engine::detail {

/// Renames `file` and its `-wal`/`-shm` companions (those present) to `<name>.corrupt`, or to the
/// first `<name>.corrupt.N` (N = 1, 2, ...) for which none of the three new names exists yet.
/// Returns the new path of `file`. Throws StorageError naming both paths when a rename fails.
std::filesystem::path MoveAsideAsCorrupt(const std::filesystem::path& file);

}  // namespace engine::detail
