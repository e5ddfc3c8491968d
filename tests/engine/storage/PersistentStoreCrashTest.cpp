// A game killed while it saves: a child process saves increasing counters in a loop and reports each
// committed one through a pipe; the parent kills it at a random moment and checks what is left.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "engine/storage/PersistentStore.h"
#include "engine/storage/TempFolder.h"

namespace engine {
namespace {

// A value as large as the game's progress text, so a commit spans several writes; a torn value
// would not match this form.
std::string CounterValue(std::int64_t counter) { return std::to_string(counter) + ":" + std::string(2048, '#'); }

std::int64_t ParseCounter(const std::string& value) {
  const auto colon = value.find(':');
  EXPECT_EQ(value.substr(colon == std::string::npos ? value.size() : colon + 1), std::string(2048, '#'))
      << "half-written value";
  return std::stoll(value.substr(0, colon));
}

[[noreturn]] void RunSavingChild(const std::filesystem::path& dir, int reportFd, std::int64_t first) {
  try {
    auto store = PersistentStore::Open(dir);
    for (std::int64_t counter = first;; ++counter) {
      store.Set("Counter", CounterValue(counter));
      store.Save();
      if (::write(reportFd, &counter, sizeof counter) != sizeof counter) ::_exit(3);
    }
  } catch (...) {
    ::_exit(2);
  }
}

std::string IntegrityCheck(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  sqlite3_stmt* check = nullptr;
  std::string result = "cannot run the check";
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
      sqlite3_step(check) == SQLITE_ROW)
    result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  sqlite3_finalize(check);
  sqlite3_close(db);
  return result;
}

TEST(PersistentStoreCrash, KilledWhileSavingKeepsEveryCommittedSaveAndNoHalfWrittenValue) {
  testing::TempFolder dir;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::int64_t stored = 0;

  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      RunSavingChild(dir.Path(), fds[1], stored + 1);
    }
    ::close(fds[1]);

    // Kill only once the child is inside its save loop, then at a random moment of it.
    std::int64_t reported = stored;
    pollfd ready{fds[0], POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, 10000), 1) << "the child never saved";
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with status " << WEXITSTATUS(status);
    std::int64_t counter = 0;
    std::int64_t reports = 0;
    while (::read(fds[0], &counter, sizeof counter) == sizeof counter) {
      reported = counter;
      ++reports;
    }
    ::close(fds[0]);
    ASSERT_GT(reports, 0);

    auto store = PersistentStore::Open(dir.Path());
    EXPECT_EQ(IntegrityCheck(store.FilePath()), "ok");
    const auto value = store.Get("Counter");
    ASSERT_TRUE(value.has_value());
    stored = ParseCounter(*value);
    // At least the last reported save; at most one more, committed but killed before its report.
    EXPECT_GE(stored, reported);
    EXPECT_LE(stored, reported + 1);
  }
}

}  // namespace
}  // namespace engine
