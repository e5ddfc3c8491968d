#pragma once
// The store's one thread. A checkpoint copies the WAL into the database and fsyncs both files;
// when the disk's writeback lags that takes tens of milliseconds, far more than a frame. So the
// store never checkpoints on the game's thread while it plays: it hands the checkpoint to this
// thread, which runs it on a SQLite connection of its own, PASSIVE (it copies what it can and never
// waits for, nor blocks, the store's commits). The thread touches nothing but that connection and
// the few fields below, under their mutex; it never logs (the store reports its failures on the
// game's thread). See docs/engine.md.
//
// A WAL that has been copied whole starts again from its beginning at the next commit, and SQLite
// fsyncs the fresh WAL header inside that commit: one more fsync, which would fall in the save
// after every checkpoint. So the thread makes that commit itself, right after a checkpoint that
// copied everything (RestartWal); the store does the same when it opens.
#include <sqlite3.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace engine::detail {

/// Makes the next commit append to a WAL that has started afresh: when the WAL has been copied
/// whole (or is empty), a write that changes nothing (the user version set to itself) restarts it,
/// with the fsync of its new header, here. Returns SQLite's result code.
int RestartWal(sqlite3* db);

class WalCheckpointer {
 public:
  /// Opens its own connection to `file`, a database in WAL mode that the caller keeps open, and
  /// starts the thread. Throws StorageError when the connection cannot be opened.
  explicit WalCheckpointer(const std::filesystem::path& file);
  /// Waits for a checkpoint under way, stops the thread and closes its connection (which does not
  /// checkpoint: the store's own connection does that when it closes).
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  /// Asks for one checkpoint and returns at once. Requests made while one is pending or running
  /// are one request.
  void Request();
  /// Whether a checkpoint is pending or running.
  bool Busy() const;
  /// Blocks until no checkpoint is pending or running (tests and benchmarks; the game never waits).
  void WaitUntilIdle() const;
  /// Why the last checkpoint failed, when it failed for a reason not reported before; "" otherwise.
  /// Taking it clears it.
  std::string TakeFailure();

 private:
  void Run();

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  mutable std::condition_variable idle_;
  bool requested_ = false;
  bool running_ = false;
  bool stop_ = false;
  std::string failure_;
  std::string lastFailure_;
  std::thread thread_;  // last: starts once everything above is ready
};

}  // namespace engine::detail
