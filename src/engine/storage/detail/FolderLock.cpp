#include "engine/storage/detail/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "engine/core/Errors.h"

namespace engine::detail {

FolderLock FolderLock::Acquire(const std::filesystem::path& folder) {
  std::string quoted(1, '\'');
  quoted += folder.string();
  quoted += '\'';
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    throw StorageError("Persistent store: cannot lock the data folder " + quoted + ": " + std::strerror(errno) +
                       ". Pass a usable folder with --data-dir.");
  // flock, unlike fcntl locks, belongs to this open file description: a second store in the same
  // process conflicts too, and closing some other descriptor of the folder does not drop it.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
      throw StorageError("Persistent store: the data folder " + quoted +
                         " is in use by another copy of the game; close that one, or pass another folder with "
                         "--data-dir.");
    throw StorageError("Persistent store: cannot lock the data folder " + quoted + ": " + std::strerror(error) +
                       ". Pass a usable folder with --data-dir.");
  }
  return FolderLock(fd);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine::detail
