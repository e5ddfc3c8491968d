#include "engine/storage/detail/WalCheckpointer.h"

#include <string>
#include <utility>

#include "engine/core/Errors.h"

namespace engine::detail {

int RestartWal(sqlite3* db) {
  sqlite3_stmt* read = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &read, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(read);
  const int version = sqlite3_column_int(read, 0);
  sqlite3_finalize(read);
  if (rc != SQLITE_ROW) return rc;
  const std::string write = "PRAGMA user_version = " + std::to_string(version);
  return sqlite3_exec(db, write.c_str(), nullptr, nullptr, nullptr);
}

WalCheckpointer::WalCheckpointer(const std::filesystem::path& file) : file_(file) {
  const auto fail = [&](const std::string& doing) {
    const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw StorageError("Persistent store '" + file_.string() + "': cannot " + doing + " for checkpoints: " + reason);
  };
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) fail("open a connection");
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_wal_autocheckpoint(db_, 0);
  // Only its WAL restart writes, and may wait for the store's commit under way (microseconds); the
  // thread is the one place that may wait.
  sqlite3_busy_timeout(db_, 2000);
  // The durability of the store's own connection: a checkpoint fsyncs the WAL before it copies it
  // and the database afterwards. Reading the journal mode also opens the WAL, which a checkpoint
  // on a connection that never read the database would skip.
  if (sqlite3_exec(db_, "PRAGMA synchronous=NORMAL; PRAGMA journal_mode", nullptr, nullptr, nullptr) != SQLITE_OK)
    fail("set up a connection");
  thread_ = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
  sqlite3_close(db_);
}

void WalCheckpointer::Request() {
  {
    const std::lock_guard lock(mutex_);
    requested_ = true;
  }
  wake_.notify_one();
}

bool WalCheckpointer::Busy() const {
  const std::lock_guard lock(mutex_);
  return requested_ || running_;
}

void WalCheckpointer::WaitUntilIdle() const {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !requested_ && !running_; });
}

std::string WalCheckpointer::TakeFailure() {
  const std::lock_guard lock(mutex_);
  return std::exchange(failure_, std::string());
}

void WalCheckpointer::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return requested_ || stop_; });
    if (stop_) return;
    requested_ = false;
    running_ = true;
    lock.unlock();
    // PASSIVE: copies the frames that no reader still needs and returns; nothing waits for it.
    int frames = 0, copied = 0;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
    if (rc == SQLITE_OK && frames > 0 && copied == frames) rc = RestartWal(db_);
    const std::string reason = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db_);
    lock.lock();
    running_ = false;
    // Failing loses nothing (the frames stay in the WAL for the next one); each new reason is
    // reported once.
    if (!reason.empty() && reason != lastFailure_) failure_ = lastFailure_ = reason;
    if (reason.empty()) lastFailure_.clear();
    if (!requested_) idle_.notify_all();
  }
}

}  // namespace engine::detail
