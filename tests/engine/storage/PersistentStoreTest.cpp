/*
 * Runs a PersistentStore in a temporary folder and checks what can be read before a save, after a
 * save and after a reopen. Set changes the store's own view at once, Save commits it, and only
 * committed values outlast the store object. A folder takes one store at a time, so the first
 * store leaves its block before a second one opens the folder. Some tests also look beneath the
 * interface, at the row count and the size of the WAL file. The final ones steer the default
 * folder through environment variables.
 */
#include "engine/storage/PersistentStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/storage/TempFolder.h"

namespace engine {
namespace {

using testing::TempFolder;

// Rows of `prefs`, read through a connection of its own; -1 when the table cannot be read.
int CountRows(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  sqlite3_stmt* count = nullptr;
  int rows = -1;
  // The chain stops at the first failing step and leaves rows at -1, so an unreadable table can't
  // be mistaken for an empty one.
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &count, nullptr) == SQLITE_OK &&
      sqlite3_step(count) == SQLITE_ROW)
    rows = sqlite3_column_int(count, 0);
  // The statement goes first, because sqlite3_close refuses a connection that still has one open.
  // Both calls accept the null pointers left by an early failure.
  sqlite3_finalize(count);
  sqlite3_close(db);
  return rows;
}

TEST(PersistentStore, SavedValueSurvivesReopen) {
  TempFolder dir;
  {
    auto store = PersistentStore::Open(dir.Path());
    EXPECT_EQ(store.FilePath(), dir / "progress.sqlite3");
    store.Set("Settings", "{\"Money\":120}");
    EXPECT_TRUE(store.HasPendingWrites());
    store.Save();
    EXPECT_FALSE(store.HasPendingWrites());
  }
  auto store = PersistentStore::Open(dir.Path());
  EXPECT_EQ(store.Get("Settings"), "{\"Money\":120}");
  EXPECT_TRUE(store.Has("Settings"));
  EXPECT_FALSE(store.Has("Other"));
  EXPECT_EQ(store.Get("Other"), std::nullopt);
}

// Leaving the block destroys the store without a save. That drops both the changed value and the
// new key, and the reopened store shows the last commit.
TEST(PersistentStore, UnsavedWritesAreVisibleButNotPersisted) {
  TempFolder dir;
  {
    auto store = PersistentStore::Open(dir.Path());
    store.Set("Settings", "saved");
    store.Save();
    store.Set("Settings", "unsaved");
    store.Set("New", "unsaved too");
    EXPECT_EQ(store.Get("Settings"), "unsaved");
    EXPECT_TRUE(store.Has("New"));
  }
  auto store = PersistentStore::Open(dir.Path());
  EXPECT_EQ(store.Get("Settings"), "saved");
  EXPECT_FALSE(store.Has("New"));
}

TEST(PersistentStore, OpenCreatesMissingNestedFolders) {
  TempFolder dir;
  auto store = PersistentStore::Open(dir / "a" / "b" / "bookshop");
  store.Set("k", "v");
  store.Save();
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "a" / "b" / "bookshop" / "progress.sqlite3"));
}

TEST(PersistentStore, KeysAndValuesRoundTripExactly) {
  const std::string twoKilobytes = [] {
    std::string s;
    // Whole entries are appended until the size reaches 2048, so the text may end up slightly
    // longer than that.
    for (int i = 0; s.size() < 2048; ++i) s += "{\"shelf" + std::to_string(i) + "\":40},";
    return s;
  }();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"it's", "say \"hi\" and 'bye'"},
      {"'); DROP TABLE prefs; --", "\"; DELETE FROM prefs; --"},
      {"C:\\saves\\n", "back\\slash \\\" \\\\"},
      {"Книжная лавка 書店", "🎉 ünïcödé ✓"},
      {"two kilobytes", twoKilobytes},
      {"", "empty key"},
      {"empty value", ""},
      {"line\nbreak\ttab", "\r\n\x01"},
  };
  TempFolder dir;
  {
    auto store = PersistentStore::Open(dir.Path());
    // All the pairs are committed by the one Save that follows.
    for (const auto& [key, value] : cases) store.Set(key, value);
    store.Save();
  }
  auto store = PersistentStore::Open(dir.Path());
  // Get returns an optional, and an empty optional equals no string. A lost key therefore fails
  // even where the expected value is "".
  for (const auto& [key, value] : cases) EXPECT_EQ(store.Get(key), value) << "key: " << key;
  // The injection-shaped texts never reached the SQL: the table is intact, one row per key.
  EXPECT_EQ(CountRows(store.FilePath()), static_cast<int>(cases.size()));
}

// Each round sets the key twice before saving, so the last round writes "4" and then "40", and
// only "40" is committed.
TEST(PersistentStore, OverwritingAKeyKeepsOneRowWithTheLastSavedValue) {
  TempFolder dir;
  auto store = PersistentStore::Open(dir.Path());
  for (int i = 0; i < 5; ++i) {
    store.Set("Settings", std::to_string(i));
    store.Set("Settings", std::to_string(i * 10));
    store.Save();
  }
  EXPECT_EQ(store.Get("Settings"), "40");
  // Counted through a second connection while the store is still open, so a reader can work
  // alongside it.
  EXPECT_EQ(CountRows(store.FilePath()), 1);
}

TEST(PersistentStore, FolderThatCannotBeCreatedIsAStorageErrorNamingIt) {
  TempFolder dir;
  testing::WriteFile(dir / "file", "a regular file");
  // Two ways to fail: a regular file stands where a parent folder is needed, or where the data
  // folder itself should be.
  for (const auto& folder : {dir / "file" / "bookshop", dir / "file"}) {
    try {
      PersistentStore::Open(folder);
      ADD_FAILURE() << "Open(" << folder << ") succeeded";
    } catch (const StorageError& error) {
      EXPECT_NE(std::string(error.what()).find(folder.string()), std::string::npos) << error.what();
    }
  }
  // The failed attempts must not have replaced or changed the file that was in the way.
  EXPECT_EQ(testing::ReadFile(dir / "file"), "a regular file");
}

TEST(PersistentStore, WalStaysBoundedAcrossManySaves) {
  TempFolder dir;
  auto store = PersistentStore::Open(dir.Path());
  const std::string value(2048, 'x');
  // Multiplying before dividing matters: in integers 3 / 2 alone is 1, and the loop would stop at
  // the bound instead of half as far again.
  for (int i = 0; i < PersistentStore::kCheckpointFrames * 3 / 2; ++i) {
    store.Set("Settings", value + std::to_string(i));
    store.Save();
    store.WaitForCheckpoint();  // the second the game leaves between two saves
  }
  // Without a checkpoint the WAL would hold 1.5 times the bound; after one it restarts from its
  // beginning. Slack of a few frames for the table's creation.
  const auto walBytes = std::filesystem::file_size(dir / "progress.sqlite3-wal");
  // A WAL file is a 32-byte header followed by frames, each a 24-byte header plus one page of 4096
  // bytes. The limit is that size for the bound plus 8 frames.
  EXPECT_LE(walBytes, static_cast<std::uintmax_t>(PersistentStore::kCheckpointFrames + 8) * (4096 + 24) + 32);
}

// Sets an environment variable for one scope and restores the previous state afterwards.
class ScopedEnv {
 public:
  // A null value means that the variable is to be absent, which differs from setting it to an
  // empty string.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old text is copied because the pointer from getenv may no longer be valid once the
    // environment changes.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    // An empty optional records that the variable didn't exist, so it is removed again and not
    // left behind as an empty one.
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  // A copy would restore the variable a second time, possibly after a later change.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PersistentStore, DefaultDataDirFollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::filesystem::path expected;
  };
  // An empty XDG_DATA_HOME counts like a missing one and falls back to HOME. With an absolute XDG
  // path HOME isn't needed, as the last case shows.
  const Case cases[] = {
      {"/data/xdg", "/home/p", "/data/xdg/bookshop"},
      {"", "/home/p", "/home/p/.local/share/bookshop"},
      {nullptr, "/home/p", "/home/p/.local/share/bookshop"},
      {"relative/xdg", "/home/p", "/home/p/.local/share/bookshop"},  // XDG rules ignore relative paths
      {"/data/xdg", nullptr, "/data/xdg/bookshop"},
  };
  for (const auto& c : cases) {
    // Both variables are restored at the end of each pass, so no case sees the values of the one
    // before.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(PersistentStore::DefaultDataDir(), c.expected) << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(PersistentStore, DefaultDataDirWithoutHomeIsAStorageError) {
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  // The cast gives both list elements the type const char*; a bare nullptr next to a string
  // literal would leave the list's type undeducible.
  for (const char* home : {static_cast<const char*>(nullptr), ""}) {
    ScopedEnv homeEnv("HOME", home);
    try {
      PersistentStore::DefaultDataDir();
      ADD_FAILURE() << "no error without HOME";
    } catch (const StorageError& error) {
      // The error has to name the variable that the user needs to set.
      EXPECT_NE(std::string(error.what()).find("HOME"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace engine
