#include "engine/storage/PersistentStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/storage/detail/MoveAsideAsCorrupt.h"
#include "engine/storage/detail/WalCheckpointer.h"

namespace engine {
namespace {

// The file exists but is not a usable SQLite database: Open() moves it aside instead of failing.
struct DamagedDatabase : StorageError {
  using StorageError::StorageError;
};

std::string Quoted(const std::filesystem::path& path) {
  std::string quoted(1, '\'');
  quoted += path.string();
  quoted += '\'';
  return quoted;
}

// SQLite's own message plus what the player can do about the usual causes.
std::string Reason(sqlite3* db, int rc) {
  std::string reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  // "disk I/O error" alone does not say whether the disk is full, a file too large or gone.
  const int primary = rc & 0xff;
  if (db != nullptr && (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN)) {
    if (const int error = sqlite3_system_errno(db); error != 0) reason += std::string(": ") + std::strerror(error);
  }
  switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      reason += " (another connection holds the database's lock)";
      break;
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
      reason += " (check that the data folder and the file are writable, or pass another --data-dir)";
      break;
    case SQLITE_FULL:
      reason += " (the disk is full)";
      break;
    case SQLITE_IOERR:
      if (rc == SQLITE_IOERR_WRITE || rc == SQLITE_IOERR_SHMSIZE || rc == SQLITE_IOERR_TRUNCATE)
        reason += " while writing (is the disk full?)";
      break;
    default:
      break;
  }
  return reason;
}

// Why a database that SQLite could open only for reading cannot be written.
std::string NotWritable(const std::filesystem::path& file) {
  std::string why = ::access(file.c_str(), W_OK) != 0 ? std::strerror(errno) : "SQLite can open it only for reading";
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0 && info.st_uid != ::geteuid())
    why += "; it belongs to user " + std::to_string(info.st_uid) + ", the game runs as user " + std::to_string(::geteuid());
  return "Persistent store " + Quoted(file) + ": the database file cannot be written (" + why +
         "). Make it writable for this user, or pass another --data-dir.";
}

[[noreturn]] void Fail(sqlite3* db, int rc, const std::filesystem::path& file, const std::string& doing) {
  const std::string message = "Persistent store " + Quoted(file) + ": cannot " + doing + ": " + Reason(db, rc);
  const int primary = rc & 0xff;
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) throw DamagedDatabase(message);
  throw StorageError(message);
}

// Binds a view as UTF-8 text without copying; the view must outlive the statement's step. An empty
// view may carry a null pointer, which SQLite would bind as NULL rather than as "".
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, text.data() != nullptr ? text.data() : "", text.size(),
                             SQLITE_STATIC, SQLITE_UTF8);
}

// Leaves a statement reusable (and its read transaction closed) whichever way the scope ends.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

}  // namespace

struct PersistentStore::Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  int walFrames = 0;  // frames in the WAL after the last commit, reported by the WAL hook
  std::unique_ptr<detail::WalCheckpointer> checkpointer;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    checkpointer.reset();  // its connection closes first, so this one is the last
    for (sqlite3_stmt* statement : {select, upsert, begin, commit, rollback}) sqlite3_finalize(statement);
    // The last connection to close checkpoints the WAL into the database and deletes it.
    sqlite3_close(db);
  }

  static int OnWalCommit(void* self, sqlite3*, const char*, int frames) {
    static_cast<Connection*>(self)->walFrames = frames;
    return SQLITE_OK;
  }

  void Exec(const char* sql, const std::filesystem::path& file) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail(db, rc, file, std::string("run \"") + sql + "\"");
  }

  // The first column of the first row of `sql`, or "" when there is none.
  std::string QueryText(const char* sql, const std::filesystem::path& file) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, &sqlite3_finalize);
    if (rc != SQLITE_OK) Fail(db, rc, file, std::string("run \"") + sql + "\"");
    rc = sqlite3_step(raw);
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) Fail(db, rc, file, std::string("run \"") + sql + "\"");
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    return std::string(chars != nullptr ? chars : "", static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
  }

  sqlite3_stmt* Prepare(const char* sql, const std::filesystem::path& file) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) Fail(db, rc, file, std::string("prepare \"") + sql + "\"");
    return statement;
  }

  // Opens `file`, checks that it is a sound database and readies the statements. Throws
  // DamagedDatabase for a file that is not one, StorageError for every other failure.
  static std::unique_ptr<Connection> Open(const std::filesystem::path& file) {
    CheckHeader(file);
    auto c = std::make_unique<Connection>();
    int rc = sqlite3_open_v2(file.c_str(), &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) Fail(c->db, rc, file, "open the database");
    sqlite3_extended_result_codes(c->db, 1);
    // SQLite quietly falls back to read-only when the file cannot be opened for writing; every
    // save would then fail. Refused now, like a folder that cannot be used.
    if (sqlite3_db_readonly(c->db, "main") == 1) throw StorageError(NotWritable(file));

    // Until the file has proved sound, closing must neither checkpoint into it nor delete its -wal:
    // a damaged database is kept exactly as it was found.
    sqlite3_db_config(c->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Read-only, so it runs before anything writes to the file.
    const std::string check = c->QueryText("PRAGMA quick_check", file);
    if (check != "ok")
      throw DamagedDatabase("Persistent store " + Quoted(file) + ": the database failed its integrity check: " + check);
    // Read-only too: a table of another shape is refused before the switch to WAL writes anything.
    c->CheckPrefsShape(file);

    const std::string mode = c->QueryText("PRAGMA journal_mode=WAL", file);
    if (mode != "wal")
      throw StorageError("Persistent store " + Quoted(file) + ": cannot switch the database to WAL journal mode (it stays in \"" +
                         mode + "\" mode); check that the data folder is writable.");
    c->Exec("PRAGMA synchronous=NORMAL", file);
    // Replaces SQLite's automatic checkpoint: Save() decides when to checkpoint (see the header).
    sqlite3_wal_hook(c->db, &Connection::OnWalCommit, c.get());
    c->Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)", file);

    c->select = c->Prepare("SELECT value FROM prefs WHERE key = ?1", file);
    c->upsert = c->Prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value", file);
    c->begin = c->Prepare("BEGIN IMMEDIATE", file);
    c->commit = c->Prepare("COMMIT", file);
    c->rollback = c->Prepare("ROLLBACK", file);
    sqlite3_db_config(c->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // Before the game's frames begin, on this thread: folds in what a crashed run left. Failing
    // loses nothing (the frames stay in the WAL), so it is a warning.
    rc = sqlite3_wal_checkpoint_v2(c->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) Log::Warning("Persistent store " + Quoted(file) + ": WAL checkpoint did not run: " + Reason(c->db, rc));
    // The fsync of a fresh WAL's header, here rather than inside the first save (see WalCheckpointer.h).
    rc = detail::RestartWal(c->db);
    if (rc != SQLITE_OK) Fail(c->db, rc, file, "start the WAL");
    c->checkpointer = std::make_unique<detail::WalCheckpointer>(file);
    return c;
  }

  // The one shape the statements above rely on. A table of any other shape, or a view, under the
  // name is someone else's data (or a later version's): it is left exactly as it is.
  void CheckPrefsShape(const std::filesystem::path& file) {
    const std::string type = QueryText("SELECT type FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE", file);
    if (type.empty()) return;  // created below
    std::string found;
    if (type != "table") {
      found = "it is a " + type + ", not a table";
    } else {
      sqlite3_stmt* raw = nullptr;
      int rc = sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')", -1, &raw, nullptr);
      const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> columns(raw, &sqlite3_finalize);
      if (rc != SQLITE_OK) Fail(db, rc, file, "read the columns of the table prefs");
      std::string shape;
      while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto text = [&](int column) {
          const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(raw, column));
          return std::string(chars != nullptr ? chars : "");
        };
        std::string declared = text(1);
        for (char& ch : declared) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (!shape.empty()) shape += ", ";
        shape += text(0) + " " + declared;
        if (sqlite3_column_int(raw, 3) != 0) shape += " PRIMARY KEY";
        if (sqlite3_column_int(raw, 2) != 0) shape += " NOT NULL";
      }
      if (rc != SQLITE_DONE) Fail(db, rc, file, "read the columns of the table prefs");
      // A key also declared NOT NULL changes nothing the store does.
      if (shape != "key TEXT PRIMARY KEY, value TEXT NOT NULL" && shape != "key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL")
        found = "its columns are (" + shape + ")";
    }
    if (!found.empty())
      throw StorageError("Persistent store " + Quoted(file) + ": the database holds a \"prefs\" that is not this game's "
                         "table (key TEXT PRIMARY KEY, value TEXT NOT NULL): " + found +
                         ". The file was left as it is; move it away, or pass another --data-dir.");
  }

  // Rejects a file that plainly is not a database before SQLite opens it: SQLite's own failure
  // path would delete the file's -wal and -shm companions when the connection closes.
  static void CheckHeader(const std::filesystem::path& file) {
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating NUL
    static constexpr std::size_t kHeaderBytes = 100;
    std::ifstream in(file, std::ios::binary);
    if (!in) return;  // missing (created fresh) or unreadable (SQLite reports why)
    char header[kHeaderBytes] = {};
    in.read(header, kHeaderBytes);
    const auto size = static_cast<std::size_t>(in.gcount());
    if (size == 0) return;  // an empty file is an empty database
    if (size < kHeaderBytes || std::memcmp(header, kMagic, sizeof kMagic) != 0)
      throw DamagedDatabase("Persistent store " + Quoted(file) + ": the file is not a SQLite database (" +
                            (size < kHeaderBytes ? "shorter than a database header" : "no SQLite header") + ")");
  }
};

std::filesystem::path PersistentStore::DefaultDataDir() {
  // The XDG base-directory rules ignore a relative XDG_DATA_HOME.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && *xdg != '\0' && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "bookshop";
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0')
    throw StorageError("Persistent store: cannot find the data folder: neither XDG_DATA_HOME (absolute path) nor HOME "
                       "is set. Set HOME, or pass the folder with --data-dir.");
  return std::filesystem::path(home) / ".local" / "share" / "bookshop";
}

namespace {

// What a failed Open() created, removed again so that a refused start leaves the folder as it was
// found: the folders it made, and the database files that were not there before. Of a database
// that was already there only the -wal and -shm that this attempt made are removed (they hold
// nothing but this attempt's own work); its rollback journal never is, since a half-finished write
// may need it.
class UndoOnFailure {
 public:
  // The folders of `dataDir` that do not exist yet, deepest first.
  explicit UndoOnFailure(const std::filesystem::path& dataDir) {
    for (std::filesystem::path dir = dataDir; !dir.empty() && !Exists(dir); dir = dir.parent_path()) {
      folders_.push_back(dir);
      if (dir == dir.parent_path()) break;
    }
  }
  UndoOnFailure(const UndoOnFailure&) = delete;
  UndoOnFailure& operator=(const UndoOnFailure&) = delete;
  ~UndoOnFailure() {
    if (done_) return;
    std::error_code ignored;
    for (const auto& dir : folders_) std::filesystem::remove(dir, ignored);  // only when empty
  }
  void Done() { done_ = true; }

  // Runs `open` for `file`; when it throws, removes what it created as described above.
  template <class Open>
  static auto Attempt(const std::filesystem::path& file, Open open) {
    const std::array<std::filesystem::path, 4> members = {file, WithSuffix(file, "-wal"), WithSuffix(file, "-shm"),
                                                          WithSuffix(file, "-journal")};
    std::array<bool, 4> existed{};
    for (std::size_t i = 0; i < members.size(); ++i) existed[i] = Exists(members[i]);
    try {
      return open();
    } catch (...) {
      // The failed connection is closed by now (it died with the exception).
      const std::size_t removable = existed[0] ? 3 : 4;
      std::error_code ignored;
      for (std::size_t i = 0; i < removable; ++i)
        if (!existed[i]) std::filesystem::remove(members[i], ignored);
      throw;
    }
  }

 private:
  static bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
  }
  static std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path out = file;
    out += suffix;
    return out;
  }

  std::vector<std::filesystem::path> folders_;
  bool done_ = false;
};

}  // namespace

PersistentStore PersistentStore::Open(const std::filesystem::path& dataDir) {
  if (dataDir.empty()) throw StorageError("Persistent store: the data folder path is empty; pass a folder with --data-dir.");
  UndoOnFailure undo(dataDir);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (!ec && !std::filesystem::is_directory(dataDir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec)
    throw StorageError("Persistent store: cannot create the data folder " + Quoted(dataDir) + ": " + ec.message() +
                       ". Pass a writable folder with --data-dir.");
  detail::FolderLock lock = detail::FolderLock::Acquire(dataDir);

  std::filesystem::path file = dataDir / kFileName;
  const auto open = [&] { return UndoOnFailure::Attempt(file, [&] { return Connection::Open(file); }); };
  std::unique_ptr<Connection> connection;
  try {
    connection = open();
  } catch (const DamagedDatabase& damage) {
    const std::filesystem::path movedTo = detail::MoveAsideAsCorrupt(file);
    Log::Error(std::string(damage.what()) + ". The file was moved aside to " + Quoted(movedTo) +
               " and a fresh store was started at " + Quoted(file) + ".");
    try {
      connection = open();
    } catch (const DamagedDatabase& again) {
      throw StorageError(again.what());
    }
  }
  undo.Done();
  return PersistentStore(std::move(file), std::move(lock), std::move(connection));
}

PersistentStore::PersistentStore(std::filesystem::path file, detail::FolderLock lock,
                                 std::unique_ptr<Connection> connection)
    : file_(std::move(file)), lock_(std::move(lock)), connection_(std::move(connection)) {}

PersistentStore::PersistentStore(PersistentStore&&) noexcept = default;
PersistentStore& PersistentStore::operator=(PersistentStore&&) noexcept = default;
PersistentStore::~PersistentStore() = default;

std::optional<std::string> PersistentStore::Get(std::string_view key) const {
  if (const auto it = pending_.find(key); it != pending_.end()) return it->second;
  if (!connection_) throw StorageError("Persistent store: Get() on a store that was moved from; use the moved-to store.");

  sqlite3_stmt* select = connection_->select;
  ResetOnExit reset{select};
  BindText(select, 1, key);
  const int rc = sqlite3_step(select);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) Fail(connection_->db, rc, file_, "read a value");
  const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
  return std::string(chars != nullptr ? chars : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
}

bool PersistentStore::Has(std::string_view key) const { return Get(key).has_value(); }

void PersistentStore::Set(std::string_view key, std::string_view value) {
  if (const auto it = pending_.find(key); it != pending_.end())
    it->second.assign(value);
  else
    pending_.emplace(std::string(key), std::string(value));
}

void PersistentStore::Save() {
  if (pending_.empty()) return;
  if (!connection_) throw StorageError("Persistent store: Save() on a store that was moved from; use the moved-to store.");
  Connection& c = *connection_;

  // The reason is read before the statement's reset, which clears the system error behind it.
  std::string reason;
  const auto step = [&](sqlite3_stmt* statement) {
    ResetOnExit reset{statement};
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW && reason.empty()) reason = Reason(c.db, rc);
    return rc;
  };
  const auto failInTransaction = [&] {
    // Some errors roll the transaction back by themselves; the others leave it open.
    if (sqlite3_get_autocommit(c.db) == 0) step(c.rollback);
    throw StorageError("Persistent store " + Quoted(file_) + ": cannot save " + std::to_string(pending_.size()) +
                       " pending write(s), which stay pending for the next Save(): " + reason);
  };

  if (step(c.begin) != SQLITE_DONE) failInTransaction();
  for (const auto& [key, value] : pending_) {
    BindText(c.upsert, 1, key);
    BindText(c.upsert, 2, value);
    if (step(c.upsert) != SQLITE_DONE) failInTransaction();
  }
  if (step(c.commit) != SQLITE_DONE) failInTransaction();
  pending_.clear();

  if (const std::string failure = c.checkpointer->TakeFailure(); !failure.empty())
    Log::Warning("Persistent store " + Quoted(file_) + ": WAL checkpoint did not run: " + failure);
  // Until a checkpoint has caught up with every frame the WAL keeps its length (and grows); each
  // save then asks again, so a checkpoint that missed the newest frames is followed by another.
  if (c.walFrames >= kCheckpointFrames && !c.checkpointer->Busy()) c.checkpointer->Request();
}

void PersistentStore::WaitForCheckpoint() const {
  if (connection_) connection_->checkpointer->WaitUntilIdle();
}

}  // namespace engine
