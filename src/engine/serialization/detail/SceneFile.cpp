#include "engine/serialization/detail/SceneFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/serialization/SceneLoadError.h"
#include "engine/serialization/SceneLoader.h"

namespace engine::detail {
namespace {

// Closes the descriptor whichever way the read ends.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

std::string TooLarge(const std::string& path) {
  return path + ": the scene file is larger than " + std::to_string(SceneLoader::kMaxFileBytes) +
         " bytes, the most a scene may hold";
}

}  // namespace

std::string ReadSceneFile(const std::string& path) {
  // Non-blocking, so that a pipe is refused below instead of waiting for a writer; the checks are
  // made on the opened file, which cannot be swapped for another between check and read.
  const FileDescriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (file.fd < 0) throw SceneLoadError(path + ": cannot open the scene file (" + std::strerror(errno) + ")");
  struct stat info {};
  if (::fstat(file.fd, &info) != 0)
    throw SceneLoadError(path + ": cannot read the scene file (" + std::strerror(errno) + ")");
  if (S_ISDIR(info.st_mode)) throw SceneLoadError(path + ": is a folder, not a scene file");
  if (!S_ISREG(info.st_mode)) throw SceneLoadError(path + ": is not a regular file (a device or a pipe), not a scene file");
  if (info.st_size > static_cast<off_t>(SceneLoader::kMaxFileBytes)) throw SceneLoadError(TooLarge(path));

  // The file may still grow while it is read: one byte past the bound is enough to know.
  std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
  std::size_t size = 0;
  for (;;) {
    if (size == text.size()) {
      if (text.size() > SceneLoader::kMaxFileBytes) throw SceneLoadError(TooLarge(path));
      text.resize(std::min(text.size() * 2, SceneLoader::kMaxFileBytes + 1));
    }
    const ssize_t got = ::read(file.fd, text.data() + size, text.size() - size);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      throw SceneLoadError(path + ": cannot read the scene file (" + std::strerror(errno) + ")");
    }
    size += static_cast<std::size_t>(got);
  }
  text.resize(size);
  return text;
}

}  // namespace engine::detail
