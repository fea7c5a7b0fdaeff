/*
 * Keeps typed key/value preferences in a single SQLite table. The public calls that touch the
 * store take g_mutex, and the reads and writes get the one Store through Ready(), which falls back
 * to a memory database when none is open. Opening a file checks it first; one that looks damaged
 * is moved aside and a fresh one is started in its place. A write commits by itself unless it runs
 * inside Transaction, where the outermost level decides for all of them. Failed reads and writes
 * are logged rather than returned.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <mutex>
#include <system_error>

#include "engine/log/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// These numbers are stored in the kind column, so changing one would make existing stores read
// back with the wrong type.
enum Kind : int { kString = 0, kInt = 1, kFloat = 2 };

// Owns the connection and its prepared statements. It does no locking itself; callers hold
// g_mutex.
class Store {
 public:
  ~Store() { Close(); }

  // Opens `path` (":memory:" for a memory store). Returns the SQLite code of the first failing
  // step, SQLITE_OK when the store is ready.
  int Open(const std::string& path) {
    // Reopening drops the previous connection, including any transaction still open on it.
    Close();
    // NOMUTEX turns off SQLite's own locking of the connection, which is sound only because
    // g_mutex serialises the calls.
    int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) rc = Setup(path != ":memory:");
    if (rc != SQLITE_OK) {
      // The message belongs to the connection, so it is copied before Close frees it. SQLite may
      // leave the handle null when it cannot allocate one; the text for the bare code is used
      // then.
      m_error = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
      Close();
    }
    return rc;
  }

  void Close() {
    // Statements go first, because sqlite3_close refuses with SQLITE_BUSY while any are left.
    // Finalizing a null one does nothing, so this also cleans up after a Setup that stopped
    // halfway.
    for (sqlite3_stmt** s : {&m_get, &m_set, &m_has, &m_delete, &m_deleteAll, &m_all}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
    m_depth = 0;
    m_spoiled = m_open = false;
  }

  bool IsOpen() const { return m_db != nullptr; }
  const std::string& error() const { return m_error; }

  // Binds the key, steps once; the statement stays reset-pending until Finish.
  bool Lookup(std::string_view key, int& kind, sqlite3_stmt*& row) {
    sqlite3_reset(m_get);
    BindKey(m_get, key);
    int rc = sqlite3_step(m_get);
    if (rc == SQLITE_ROW) {
      kind = sqlite3_column_int(m_get, 0);
      row = m_get;
      return true;
    }
    // SQLITE_DONE just means the key is absent; other codes are logged, and the caller sees both
    // cases as not found.
    if (rc != SQLITE_DONE) Report("read", rc);
    sqlite3_reset(m_get);
    return false;
  }
  // Required after each successful Lookup: until the reset, the read statement stays active and
  // holds its read transaction open.
  void Finish() { sqlite3_reset(m_get); sqlite3_clear_bindings(m_get); }

  // bindValue fills parameter 3 and is called before Set returns, so it may refer to the caller's
  // data.
  void Set(std::string_view key, int kind, const std::function<void(sqlite3_stmt*)>& bindValue) {
    WritePoint("set", key);
    sqlite3_reset(m_set);
    BindKey(m_set, key);
    sqlite3_bind_int(m_set, 2, kind);
    bindValue(m_set);
    Run(m_set, "write");
  }

  bool Has(std::string_view key) {
    sqlite3_reset(m_has);
    BindKey(m_has, key);
    int rc = sqlite3_step(m_has);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Report("read", rc);
    sqlite3_reset(m_has);
    sqlite3_clear_bindings(m_has);
    return rc == SQLITE_ROW;
  }

  // Gives the stored kind number, or -1 when the key is absent or cannot be read.
  int Kind(std::string_view key) {
    int kind = -1;
    sqlite3_stmt* row = nullptr;
    if (Lookup(key, kind, row)) Finish();
    return kind;
  }

  // Deleting an absent key matches no row and still ends in SQLITE_DONE, so it is not an error.
  void Delete(std::string_view key) {
    WritePoint("delete", key);
    sqlite3_reset(m_delete);
    BindKey(m_delete, key);
    Run(m_delete, "delete");
  }

  void DeleteAll() {
    WritePoint("delete-all", "");
    sqlite3_reset(m_deleteAll);
    Run(m_deleteAll, "delete");
  }

  nlohmann::ordered_json All() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    sqlite3_reset(m_all);
    int rc;
    while ((rc = sqlite3_step(m_all)) == SQLITE_ROW) {
      std::string key = ColumnText(m_all, 0);
      switch (sqlite3_column_int(m_all, 1)) {
        case kInt: out[key] = sqlite3_column_int64(m_all, 2); break;
        case kFloat: out[key] = static_cast<float>(sqlite3_column_double(m_all, 2)); break;
        // Strings, and rows with an unknown kind number, are dumped as text.
        default: out[key] = ColumnText(m_all, 2); break;
      }
    }
    if (rc != SQLITE_DONE) Report("read", rc);
    sqlite3_reset(m_all);
    return out;
  }

  // Transactions: the outermost Begin opens one, its Commit ends it; a write that fails in
  // between spoils the whole transaction, which is then rolled back.
  void Begin() {
    // Only the step from depth 0 to 1 talks to SQLite; a nested Begin merely counts.
    if (m_depth++ > 0) return;
    m_spoiled = false;
    // IMMEDIATE takes the write lock now, so waiting for another process happens here and not at
    // the first write inside the transaction.
    int rc = Exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
      Report("begin", rc);
      m_spoiled = true;
    }
    m_open = rc == SQLITE_OK;
  }
  // True when the transaction's writes are kept.
  bool End(bool keep) {
    // An inner level cannot undo its own writes alone, so a refusal there marks the whole
    // transaction. With depth 2, End(false) leaves depth 1 and m_spoiled set, and the outer
    // End(true) then rolls back. An inner true is therefore provisional.
    if (--m_depth > 0) {
      if (!keep) m_spoiled = true;
      return keep;
    }
    bool ok = keep && !m_spoiled && m_open;
    if (ok) {
      WritePoint("commit", "");
      int rc = Exec("COMMIT");
      if (rc != SQLITE_OK) {
        Report("commit", rc);
        ok = false;
      }
    }
    // SQLite rolls back by itself after some errors, such as a full disk, and is then in
    // autocommit mode again, where a ROLLBACK would fail.
    if (!ok && m_open && !sqlite3_get_autocommit(m_db)) Exec("ROLLBACK");
    m_open = false;
    m_spoiled = false;
    return ok;
  }
  bool InTransaction() const { return m_depth > 0; }

  static std::string ColumnText(sqlite3_stmt* s, int column) {
    // The text is fetched before its size, because fetching may convert the value and the size
    // must be that of the converted form. Using the size keeps zero bytes inside a string.
    const auto* text = sqlite3_column_text(s, column);
    int size = sqlite3_column_bytes(s, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
  }

 private:
  int Setup(bool onDisk) {
    int rc = SQLITE_OK;
    // A lock held by another connection is waited for up to 2000 ms before a call gives
    // SQLITE_BUSY.
    sqlite3_busy_timeout(m_db, 2000);
    if (onDisk) {
      // Reading the header and checking the pages tells a damaged file from a healthy one
      // before anything is written to it.
      rc = Check();
      if (rc != SQLITE_OK) return rc;
      // WAL with FULL sync: each commit is on disk before the call returns, at the cost of one
      // fsync of the log per write. If the file system cannot do WAL, SQLite stays in rollback
      // mode, which FULL keeps durable as well.
      rc = Exec("PRAGMA journal_mode=WAL");
      if (rc == SQLITE_OK) rc = Exec("PRAGMA synchronous=FULL");
      if (rc != SQLITE_OK) return rc;
    }
    // The value column has no declared type, so SQLite applies no conversion and keeps integers,
    // floats and text as they were bound. A text "12" stays text.
    rc = Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
              "WITHOUT ROWID");
    if (rc != SQLITE_OK) return rc;
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&m_get, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&m_set,
         "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&m_has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&m_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&m_deleteAll, "DELETE FROM prefs"},
        {&m_all, "SELECT key, kind, value FROM prefs ORDER BY key"},
    };
    // Prepared once and reused for the life of the connection. If one fails, Open's Close
    // finalizes those made before it.
    for (auto [stmt, sql] : statements) {
      rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
      if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
  }

  // Passes a healthy database that has either no prefs table or one of exactly the expected
  // columns. A newly created, empty file passes too.
  int Check() {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      // quick_check answers with the single row "ok" or with descriptions of the problems; the
      // first row is enough to tell.
      rc = ColumnText(s, 0) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_OK) return rc;
    // A readable database that is not ours (a table "prefs" of another shape) is refused too.
    rc = sqlite3_prepare_v2(m_db,
                            "SELECT count(*) FROM pragma_table_info('prefs') WHERE name IN ('key','kind','value')",
                            -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s);
    int columns = rc == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    int total = -1;
    sqlite3_finalize(s);
    rc = sqlite3_prepare_v2(m_db, "SELECT count(*) FROM pragma_table_info('prefs')", -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    if (sqlite3_step(s) == SQLITE_ROW) total = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    // A total of 0 means the table does not exist yet. Otherwise both counts must be 3: a table
    // with key, kind, value and one more column gives total 4 and columns 3, and is refused.
    // LooksDamaged counts this code as damage, so Open moves such a file aside.
    if (total != 0 && !(total == 3 && columns == 3)) return SQLITE_NOTADB;
    return SQLITE_OK;
  }

  int Exec(const char* sql) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    sqlite3_finalize(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // TRANSIENT makes SQLite copy the bytes, so the view need not outlive the call. The explicit
  // size means it need not end in a zero either.
  static void BindKey(sqlite3_stmt* s, std::string_view key) {
    // A null pointer would bind SQL NULL; an empty key is still a key.
    sqlite3_bind_text(s, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_TRANSIENT);
  }

  // Runs a statement that returns no rows. Outside a transaction a failure is logged and nothing
  // more; inside one it also makes the outermost End roll everything back.
  void Run(sqlite3_stmt* s, const char* what) {
    int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) {
      Report(what, rc);
      if (m_depth > 0) m_spoiled = true;
    }
    // Reset ends the statement so that a commit or another write can follow; clearing the bindings
    // releases the copied key and value.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }

  void Report(const char* what, int rc) {
    Log::Error(std::string("PlayerPrefs: ") + what + " failed: " + sqlite3_errstr(rc) + " (" + sqlite3_errmsg(m_db) +
               ")");
  }

#ifdef SCHOOLTOWN_TEST_HOOKS
  // Test builds only: SCHOOLTOWN_PREFS_WRITE_LOG=1 lists every write point on standard error
  // ("prefs-write N set KEY"), and SCHOOLTOWN_PREFS_KILL_AT=N kills the process with SIGKILL
  // just before write point N, so that a test can end a run at any write it chooses.
  void WritePoint(const char* what, std::string_view key) {
    static const bool log = std::getenv("SCHOOLTOWN_PREFS_WRITE_LOG") != nullptr;
    static const long killAt = [] {
      const char* v = std::getenv("SCHOOLTOWN_PREFS_KILL_AT");
      return v ? std::atol(v) : 0L;
    }();
    const long n = ++m_writePoints;
    if (log) std::fprintf(stderr, "prefs-write %ld %s %.*s\n", n, what, static_cast<int>(key.size()), key.data());
    if (killAt > 0 && n == killAt) ::kill(::getpid(), SIGKILL);
  }
  long m_writePoints = 0;
#else
  void WritePoint(const char*, std::string_view) {}
#endif

  // Count of Begin calls not yet matched by an End.
  int m_depth = 0;
  // Set when the current transaction must not be committed, whatever the outermost caller asks
  // for.
  bool m_spoiled = false;
  // True while a BEGIN that succeeded awaits its COMMIT or ROLLBACK.
  bool m_open = false;
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_get = nullptr;
  sqlite3_stmt* m_set = nullptr;
  sqlite3_stmt* m_has = nullptr;
  sqlite3_stmt* m_delete = nullptr;
  sqlite3_stmt* m_deleteAll = nullptr;
  sqlite3_stmt* m_all = nullptr;
  std::string m_error;
};

// Recursive because Transaction holds it while its callback calls the setters and getters, which
// lock it again on the same thread.
std::recursive_mutex g_mutex;
Store g_store;
// Tells a store backed by a file from a memory one; Store itself does not keep the difference.
bool g_onDisk = false;

// Called with the lock held.
Store& Ready() {
  // Calls made before Open or after Close thus work on a memory store, whose contents are gone
  // once Open or Close replaces it.
  if (!g_store.IsOpen()) {
    g_store.Open(":memory:");
    g_onDisk = false;
  }
  return g_store;
}

// Decides whether a failed open justifies moving the file away. Extended codes keep the primary
// one in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779 & 0xFF is 11, SQLITE_CORRUPT. A busy
// or unopenable file is not in the list, so it stays where it is.
bool LooksDamaged(int rc) {
  int primary = rc & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
         primary == SQLITE_FORMAT;
}

// UTC with a resolution of one second, so two calls can return the same text; SetAside allows for
// that.
std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Renames the damaged store and keeps its contents. On false the main file could not be moved and
// is still in place, and the caller must not start a fresh one there.
bool SetAside(const fs::path& file) {
  std::error_code ec;
  fs::path aside = file;
  aside += ".corrupt-" + Timestamp();
  // Renaming over an existing file could replace an earlier damaged copy. If the name ending in
  // the plain timestamp is taken, "-1" is added, then "-2", until one is free.
  for (int n = 1; fs::exists(aside, ec); ++n) {
    aside = file;
    aside += ".corrupt-" + Timestamp() + "-" + std::to_string(n);
  }
  fs::rename(file, aside, ec);
  if (ec) {
    Log::Error("PlayerPrefs: cannot move damaged store " + file.string() + " aside: " + ec.message());
    return false;
  }
  // The log and index files belong to the damaged database; a fresh one must not replay them.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    fs::path side = file;
    side += suffix;
    if (fs::exists(side, ec)) {
      // The suffix goes after the new name, so the moved files still belong together by SQLite's
      // naming and can be opened as a set.
      fs::path sideAside = aside;
      sideAside += suffix;
      fs::rename(side, sideAside, ec);
    }
  }
  Log::Error("PlayerPrefs: store " + file.string() + " could not be read; moved to " + aside.string() +
             ", starting a fresh store");
  return true;
}

}  // namespace

// Returns true only with a file-backed store ready. After false nothing is open, and later calls
// fall back to memory through Ready().
bool PlayerPrefs::Open(const fs::path& dataFolder) {
  std::lock_guard lock(g_mutex);
  g_store.Close();
  std::error_code ec;
  fs::create_directories(dataFolder, ec);
  const fs::path file = dataFolder / kFileName;
  int rc = g_store.Open(file.string());
  // One retry at most: if the fresh file cannot be opened either, its error is the one reported.
  if (rc != SQLITE_OK && LooksDamaged(rc) && fs::exists(file, ec) && SetAside(file)) {
    rc = g_store.Open(file.string());
  }
  if (rc != SQLITE_OK) {
    Log::Error("PlayerPrefs: cannot open store " + file.string() + ": " + g_store.error());
    return false;
  }
  g_onDisk = true;
  return true;
}

void PlayerPrefs::OpenInMemory() {
  std::lock_guard lock(g_mutex);
  g_store.Open(":memory:");
  g_onDisk = false;
}

void PlayerPrefs::Close() {
  std::lock_guard lock(g_mutex);
  g_store.Close();
  g_onDisk = false;
}

// False for a memory store, even though reads and writes work on it.
bool PlayerPrefs::IsOpen() {
  std::lock_guard lock(g_mutex);
  return g_store.IsOpen() && g_onDisk;
}

// A key stored as another kind gives the default; nothing is converted. After SetInt("n", 5),
// GetString("n", "x") returns "x".
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  std::lock_guard lock(g_mutex);
  Store& s = Ready();
  int kind = 0;
  sqlite3_stmt* row = nullptr;
  std::string out(defaultValue);
  if (s.Lookup(key, kind, row)) {
    // Copied out before Finish, since resetting the statement invalidates the column's text.
    if (kind == kString) out = Store::ColumnText(row, 1);
    s.Finish();
  }
  return out;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  std::lock_guard lock(g_mutex);
  Store& s = Ready();
  int kind = 0;
  sqlite3_stmt* row = nullptr;
  int out = defaultValue;
  if (s.Lookup(key, kind, row)) {
    if (kind == kInt) out = static_cast<int>(sqlite3_column_int64(row, 1));
    s.Finish();
  }
  return out;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  std::lock_guard lock(g_mutex);
  Store& s = Ready();
  int kind = 0;
  sqlite3_stmt* row = nullptr;
  float out = defaultValue;
  if (s.Lookup(key, kind, row)) {
    // NaN is stored as NULL by SQLite; a float key that reads back NULL held NaN.
    if (kind == kFloat) {
      out = sqlite3_column_type(row, 1) == SQLITE_NULL ? std::nanf("")
                                                        : static_cast<float>(sqlite3_column_double(row, 1));
    }
    s.Finish();
  }
  return out;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(g_mutex);
  Ready().Set(key, kString, [value](sqlite3_stmt* s) {
    // An empty view may carry a null pointer, which would bind NULL in place of an empty string.
    sqlite3_bind_text(s, 3, value.data() ? value.data() : "", static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  std::lock_guard lock(g_mutex);
  Ready().Set(key, kInt, [value](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value); });
}

// Widening to double is exact, so the cast back in GetFloat gives the same float.
void PlayerPrefs::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(g_mutex);
  Ready().Set(key, kFloat, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, static_cast<double>(value)); });
}

bool PlayerPrefs::HasKey(std::string_view key) {
  std::lock_guard lock(g_mutex);
  return Ready().Has(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  std::lock_guard lock(g_mutex);
  Ready().Delete(key);
}

void PlayerPrefs::DeleteAll() {
  std::lock_guard lock(g_mutex);
  Ready().DeleteAll();
}

// Nothing is left to flush: each write commits when it is made, or with the transaction around it.
void PlayerPrefs::Save() {}

PlayerPrefs::ValueKind PlayerPrefs::KindOf(std::string_view key) {
  std::lock_guard lock(g_mutex);
  switch (Ready().Kind(key)) {
    case kString: return ValueKind::String;
    case kInt: return ValueKind::Int;
    case kFloat: return ValueKind::Float;
    default: return ValueKind::None;
  }
}

// Runs the callback under the lock, so other threads see none of its writes until it ends. An
// exception discards the whole transaction and is passed on; even if an enclosing callback catches
// it, the outermost level still rolls back. An empty function counts as a transaction without
// writes.
bool PlayerPrefs::Transaction(const std::function<void()>& writes) {
  std::lock_guard lock(g_mutex);
  Store& s = Ready();
  s.Begin();
  try {
    if (writes) writes();
  } catch (...) {
    s.End(false);
    throw;
  }
  bool ok = s.End(true);
  // Logged once, by the outermost level, since an inner one has not settled anything yet.
  if (!ok && !s.InTransaction()) Log::Error("PlayerPrefs: a transaction was not kept; the store holds what it held before");
  return ok;
}

nlohmann::ordered_json PlayerPrefs::DumpJson() {
  std::lock_guard lock(g_mutex);
  return Ready().All();
}

}  // namespace engine
