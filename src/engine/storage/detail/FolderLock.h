#pragma once
// One game per data folder: two copies writing the same progress would each overwrite the other's
// saves. The store holds an exclusive lock on the folder itself (flock on the folder, no lock file
// to leave behind) for as long as it lives; the kernel drops it when the process ends in any way,
// so a killed game never leaves the folder locked.
#include <filesystem>

namespace engine::detail {

class FolderLock {
 public:
  /// Takes the lock on `folder` (which must exist) without waiting. Throws StorageError naming the
  /// folder when another store, in this process or another, holds it, or when it cannot be taken.
  static FolderLock Acquire(const std::filesystem::path& folder);

  FolderLock() = default;
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  /// Releases the lock.
  ~FolderLock();

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace engine::detail
