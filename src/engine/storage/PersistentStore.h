#pragma once
// The persistent key/value store of strings: one SQLite database, `progress.sqlite3`, in the data
// folder, table `prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)`. Writes stay in memory until
// Save(), which commits all of them in one transaction. Nothing saves implicitly: writes that were
// never saved are gone when the store is destroyed. Main thread only, like the rest of the engine;
// the store's own checkpoint thread (below) is internal to it.
//
// Durability. Journal mode WAL with `synchronous = NORMAL`:
//  - A commit is one append of page frames to the WAL file, the last frame carrying the commit
//    mark; every frame is checksummed. Once write() has returned, the bytes belong to the kernel's
//    page cache, which outlives a killed process. A process that dies mid-commit leaves frames
//    without a valid commit mark, and the next open's recovery ignores them. So a crash of the game
//    (SIGKILL, abort, crash) can never lose a save that Save() reported as done, nor leave a
//    half-written value: a transaction is either all there or not there.
//  - NORMAL skips the fsync of every commit; the WAL is fsynced only when a checkpoint copies it
//    into the database. After a power loss or an OS crash the last saves since the previous
//    checkpoint may roll back (the database stays consistent: the same checksums reject a torn
//    WAL tail). For progress saved every second that is a loss of seconds to minutes of play, and
//    it keeps the fsync, which costs milliseconds on many disks, out of the per-second save.
//    FULL would fsync on every commit.
//
// Checkpoints. A checkpoint copies the WAL into the database and, under NORMAL, fsyncs both files:
// two fsyncs plus whatever part of the WAL the kernel has not written back yet, tens of ms when the
// disk's writeback lags. SQLite's automatic checkpoint, which would run inside some commit every
// ~1000 pages, is replaced by three of our own: a PASSIVE one at Open() (folding in what a crashed
// run left, before the game's frames begin), SQLite's own when the store is closed (it checkpoints
// and deletes the WAL), and, once a commit leaves the WAL holding kCheckpointFrames frames, a
// PASSIVE one on the store's checkpoint thread (detail/WalCheckpointer.h), so no save waits for
// it. A per-second save adds one 4 KB frame, so that bound is met after about 68 minutes of play;
// the checkpoint then has the second until the next save, and the thread starts the WAL again
// from its beginning (~17 MB at most on disk), fsyncing its new header there rather than in the
// next save; Open() does the same for the first save of a session. While checkpoints cannot keep
// up with the saves (a checkpoint that missed the newest frames), each save asks for another and
// the WAL grows meanwhile; nothing is lost either way. Only a save that falls exactly between a
// checkpoint's end and the thread's restart still fsyncs the header itself, and one that falls in
// the restart's own commit fails as locked and is retried by the next save.
//
// Damage. A file that is not a valid SQLite database (or is corrupt) is never deleted or
// overwritten: Open() moves it aside as `progress.sqlite3.corrupt` (or `.corrupt.1`, ...), together
// with its -wal/-shm files, logs an error line naming both paths and starts a fresh store.
//
// Refusals. Open() refuses, with nothing written and nothing left behind (folders and files it
// created are removed again): a folder that cannot be created or locked, a database that can be
// opened only for reading (another user's file, a read-only file), and a database whose `prefs` is
// not the table above (other columns, no key, a view), which is left exactly as it was found.
//
// Locking. One store per data folder: the store holds an exclusive lock on the folder for its
// whole life (detail/FolderLock.h), so a second copy of the game is refused at Open(). No busy
// timeout: a database locked by another connection fails Save() at once with StorageError instead
// of stalling the frame; the pending writes are kept for the next Save().
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/detail/FolderLock.h"

namespace engine {

class PersistentStore {
 public:
  /// The database file's name inside the data folder.
  static constexpr const char* kFileName = "progress.sqlite3";
  /// WAL length in frames (one 4 KB frame per changed page per save) that makes Save() checkpoint.
  static constexpr int kCheckpointFrames = 4096;

  /// `$XDG_DATA_HOME/bookshop` (when set to an absolute path), else `$HOME/.local/share/bookshop`.
  /// Throws StorageError when neither variable is usable. Does not create the folder.
  static std::filesystem::path DefaultDataDir();

  /// Opens (creating when needed) `dataDir` and the database inside it, and locks the folder. Throws
  /// StorageError with one line naming the folder or file when the folder cannot be created or
  /// written, another store holds it, the database is locked, cannot be read or written, or holds a
  /// `prefs` of another shape (see Refusals above). The store keeps its connection and the lock
  /// until it is destroyed.
  static PersistentStore Open(const std::filesystem::path& dataDir);

  PersistentStore(PersistentStore&&) noexcept;
  PersistentStore& operator=(PersistentStore&&) noexcept;
  PersistentStore(const PersistentStore&) = delete;
  PersistentStore& operator=(const PersistentStore&) = delete;
  /// Waits for a checkpoint under way, closes the database (checkpointing the WAL into it) and
  /// releases the folder. Pending writes are dropped, not saved.
  ~PersistentStore();

  /// The value under `key`, pending writes included; nullopt when there is none. Throws
  /// StorageError when the database cannot be read.
  std::optional<std::string> Get(std::string_view key) const;
  /// Whether `key` has a value, pending writes included.
  bool Has(std::string_view key) const;
  /// Records `value` under `key` in memory (UTF-8 text, any length); persisted by the next Save().
  void Set(std::string_view key, std::string_view value);
  /// Commits every pending write in one transaction. On failure throws StorageError with the reason
  /// and keeps the pending writes, so the next Save() tries them again. No-op when nothing is pending.
  void Save();
  /// Blocks until the checkpoint thread is idle. For tests and benchmarks, which stand in for the
  /// second the game leaves between two saves; the game itself never waits.
  void WaitForCheckpoint() const;
  /// Whether Set() was called since the last successful Save().
  bool HasPendingWrites() const { return !pending_.empty(); }
  /// The database file; valid while the store lives.
  const std::filesystem::path& FilePath() const { return file_; }

 private:
  struct Connection;
  PersistentStore(std::filesystem::path file, detail::FolderLock lock, std::unique_ptr<Connection> connection);

  std::filesystem::path file_;
  detail::FolderLock lock_;  // released after the connection has closed
  std::unique_ptr<Connection> connection_;
  std::map<std::string, std::string, std::less<>> pending_;
};

}  // namespace engine
