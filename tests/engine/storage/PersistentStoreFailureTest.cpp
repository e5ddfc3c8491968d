// How the store fails: a database locked by another connection, and files that are not databases.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <random>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/storage/PersistentStore.h"
#include "engine/storage/TempFolder.h"

namespace engine {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// A second connection to the same file, as a second copy of the game would hold it.
class OtherConnection {
 public:
  explicit OtherConnection(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &db_); }
  ~OtherConnection() { sqlite3_close(db_); }
  // A copy would close the same handle a second time.
  OtherConnection(const OtherConnection&) = delete;
  OtherConnection& operator=(const OtherConnection&) = delete;
  // Hands back SQLite's result code, so a test can assert that a lock was really taken.
  int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

// A failed save must lose nothing: the values stay pending and readable, and a later Save without
// any new Set commits them.
TEST(PersistentStoreLocking, SaveOnALockedDatabaseFailsAndKeepsThePendingWritesForTheNextSave) {
  TempFolder dir;
  auto store = PersistentStore::Open(dir.Path());
  store.Set("Settings", "before");
  store.Save();

  OtherConnection other(store.FilePath());
  // Both statements take the write lock at once, where a plain BEGIN would wait for the first
  // access and block nobody yet.
  for (const char* lock : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
    SCOPED_TRACE(lock);
    ASSERT_EQ(other.Exec(lock), SQLITE_OK);
    // The value differs in each pass, so a leftover from the previous pass can't satisfy the
    // check.
    store.Set("Settings", std::string("after ") + lock);
    store.Set("Money", "1");
    try {
      store.Save();
      ADD_FAILURE() << "Save() succeeded on a locked database";
    } catch (const StorageError& error) {
      const std::string message = error.what();
      // The message has to give both the cause and the path of the database.
      EXPECT_NE(message.find("locked"), std::string::npos) << message;
      EXPECT_NE(message.find(store.FilePath().string()), std::string::npos) << message;
    }
    EXPECT_TRUE(store.HasPendingWrites());
    EXPECT_EQ(store.Get("Settings"), std::string("after ") + lock);
    ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);

    // No Set comes before this call; it works purely from the writes that the failed save kept.
    store.Save();
    EXPECT_FALSE(store.HasPendingWrites());
  }

  { const PersistentStore closed = std::move(store); }  // one store per folder
  const auto reopened = PersistentStore::Open(dir.Path());
  // The second pass overwrote the first one's value, so the last lock's text is what remains.
  EXPECT_EQ(reopened.Get("Settings"), "after BEGIN EXCLUSIVE");
  EXPECT_EQ(reopened.Get("Money"), "1");
}

TEST(PersistentStoreLocking, ASecondStoreOnTheSameFolderIsRefusedWhileTheFirstLives) {
  TempFolder dir;
  // Held in an optional so that the test can end the store's life at a chosen point.
  std::optional<PersistentStore> first = PersistentStore::Open(dir.Path());
  first->Set("Settings", "first");
  first->Save();
  // The same folder by another name is the same folder.
  for (const auto& name : {dir.Path(), dir / "." / ""}) {
    try {
      PersistentStore::Open(name);
      ADD_FAILURE() << "a second store opened " << name;
    } catch (const StorageError& error) {
      const std::string message = error.what();
      // The error quotes the folder as the caller wrote it, even in the spelling with the extra
      // dot.
      EXPECT_NE(message.find("'" + name.string() + "'"), std::string::npos) << message;
      EXPECT_NE(message.find("in use by another copy of the game"), std::string::npos) << message;
    }
  }
  // Destroying the first store frees the folder, and the next Open succeeds with its saved data.
  first.reset();
  EXPECT_EQ(PersistentStore::Open(dir.Path()).Get("Settings"), "first");
}

// The same seed gives the same bytes on each run, so a failing case can be repeated.
std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (auto& b : bytes) b = static_cast<char>(random() & 0xff);
  return bytes;
}

// The header of a real database, cut short.
std::string TruncatedHeader(const TempFolder& dir) {
  {
    // The donor database lives in a subfolder, apart from the file that the test itself is going
    // to damage. It is closed before its bytes are read, so that they no longer sit in a separate
    // WAL file.
    auto store = PersistentStore::Open(dir / "source");
    store.Set("k", "v");
    store.Save();
  }
  // SQLite's header is 100 bytes long, so 40 bytes keep its beginning but not the whole of it.
  return ReadFile(dir / "source" / "progress.sqlite3").substr(0, 40);
}

// A database whose header is sound but whose table pages are garbage.
std::string DamagedPages(const TempFolder& dir) {
  {
    auto store = PersistentStore::Open(dir / "source");
    store.Set("k", std::string(5000, 'v'));  // overflow pages beyond the first
    store.Save();
  }
  std::string bytes = ReadFile(dir / "source" / "progress.sqlite3");
  // Everything after the first 4096-byte page is replaced at equal length, so the file size still
  // fits the header. The long value above makes sure that there is more than one page; otherwise
  // nothing would be left to damage.
  const std::string garbage = RandomBytes(bytes.size() - 4096, 7);
  bytes.replace(4096, garbage.size(), garbage);
  return bytes;
}

TEST(PersistentStoreDamage, FileThatIsNotADatabaseIsMovedAsideLoggedAndReplacedByAFreshStore) {
  struct Case {
    const char* name;
    // Each maker receives the test's folder because two of them first build a real database in it.
    std::string (*bytes)(const TempFolder&);
  };
  const Case cases[] = {
      {"random bytes", [](const TempFolder&) { return RandomBytes(8192, 1); }},
      {"plain text", [](const TempFolder&) { return std::string("{\"Money\":120}\n"); }},
      {"truncated header", &TruncatedHeader},
      {"damaged pages", &DamagedPages},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const auto file = dir / "progress.sqlite3";
    const std::string damaged = c.bytes(dir);
    WriteFile(file, damaged);
    // A WAL belongs to one particular database, so it has to move away together with the damaged
    // file.
    WriteFile(dir / "progress.sqlite3-wal", "stale wal");

    // Starts after the damaged bytes are made, so the count below covers only the stores opened
    // from here on.
    LogCapture log;
    {
      auto store = PersistentStore::Open(dir.Path());
      // Two of the cases come from databases that held "k"; finding nothing shows that the new
      // store starts empty.
      EXPECT_EQ(store.Get("k"), std::nullopt);
      store.Set("Settings", "fresh");
      store.Save();
    }

    EXPECT_EQ(ReadFile(dir / "progress.sqlite3.corrupt"), damaged);
    EXPECT_EQ(ReadFile(dir / "progress.sqlite3-wal.corrupt"), "stale wal");
    // Two files are moved, but the event is reported as a single error.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string line = log.Texts(LogLevel::Error).front();
    EXPECT_NE(line.find("'" + file.string() + "'"), std::string::npos) << line;
    // The closing quote pins the exact name, so a numbered one such as ".corrupt.1" would not
    // match.
    EXPECT_NE(line.find("'" + file.string() + ".corrupt'"), std::string::npos) << line;
    EXPECT_EQ(PersistentStore::Open(dir.Path()).Get("Settings"), "fresh");
  }
}

TEST(PersistentStoreDamage, LaterDamageIsMovedToTheNextFreeNameWithoutTouchingEarlierOnes) {
  TempFolder dir;
  const auto file = dir / "progress.sqlite3";
  LogCapture log;
  for (int round = 0; round < 3; ++round) {
    // Overwrites the fresh database that the previous round left under the same name.
    WriteFile(file, "damage " + std::to_string(round));
    // The temporary store is gone at the end of the statement, which frees the folder for the next
    // round. Its unsaved write is dropped.
    PersistentStore::Open(dir.Path()).Set("k", "v");
  }
  EXPECT_EQ(ReadFile(dir / "progress.sqlite3.corrupt"), "damage 0");
  EXPECT_EQ(ReadFile(dir / "progress.sqlite3.corrupt.1"), "damage 1");
  EXPECT_EQ(ReadFile(dir / "progress.sqlite3.corrupt.2"), "damage 2");
  EXPECT_EQ(log.Count(LogLevel::Error, "progress.sqlite3.corrupt.1'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

// Guards against false alarms: reopening a database that the store wrote itself must neither log
// an error nor rename anything.
TEST(PersistentStoreDamage, ASoundDatabaseIsNeverMovedAside) {
  TempFolder dir;
  LogCapture log;
  for (int round = 0; round < 3; ++round) {
    auto store = PersistentStore::Open(dir.Path());
    store.Set("round", std::to_string(round));
    store.Save();
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "progress.sqlite3.corrupt"));
  EXPECT_EQ(PersistentStore::Open(dir.Path()).Get("round"), "2");
}

}  // namespace
}  // namespace engine
