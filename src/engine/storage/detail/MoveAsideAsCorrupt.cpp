#include "engine/storage/detail/MoveAsideAsCorrupt.h"

#include <array>
#include <string>
#include <system_error>

#include "engine/core/Errors.h"

namespace engine::detail {
namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
  std::filesystem::path out = file;
  out += suffix;
  return out;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  // symlink_status: a dangling link still occupies the name.
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

}  // namespace

std::filesystem::path MoveAsideAsCorrupt(const std::filesystem::path& file) {
  const std::array<std::filesystem::path, 3> members = {file, WithSuffix(file, "-wal"), WithSuffix(file, "-shm")};

  std::string suffix = ".corrupt";
  for (int n = 1;; ++n) {
    bool free = true;
    for (const auto& member : members) free = free && !Exists(WithSuffix(member, suffix));
    if (free) break;
    suffix = ".corrupt." + std::to_string(n);
  }

  // The main file goes last: while it is still in place, a failure leaves it where the next start
  // finds it again, rather than beside companions that no longer match it.
  for (int i = static_cast<int>(members.size()) - 1; i >= 0; --i) {
    const auto& from = members[static_cast<std::size_t>(i)];
    if (!Exists(from)) continue;
    const auto to = WithSuffix(from, suffix);
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec)
      throw StorageError("Persistent store: cannot move the damaged file '" + from.string() + "' aside to '" +
                         to.string() + "': " + ec.message() + ". Move or delete it by hand to start afresh.");
  }
  return WithSuffix(file, suffix);
}

}  // namespace engine::detail
