/*
 * Answers settings from a cache in memory and keeps them in an SQLite file. A change goes into the
 * cache and the pending list, and flush commits everything pending in one transaction, at once or
 * when the outermost batch ends. open() fills the cache and picks the mode: writable, read-only,
 * or detached with defaults when the file cannot be used. A damaged file is renamed aside and a
 * new one started. Failures are logged rather than returned, and uncommitted changes stay pending
 * for a later flush. The functions share one Store without a lock, so calls from several threads
 * must be serialised by the caller.
 */
#include "engine/core/Settings.h"

#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <thread>
#include <variant>

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

// A stored row that cannot be read as its type says: every read answers the default.
struct Unreadable {
  std::string why;
  // Set on the first failed read, so a setting that is read every frame is reported once.
  bool warned = false;
};
using Cached = std::variant<int, float, std::string, Unreadable>;
using Cache = std::map<std::string, Cached, std::less<>>;

// The outcome of one SQLite step: an extended result code and what it means.
struct Status {
  int rc = SQLITE_OK;
  std::string what;
  bool ok() const { return rc == SQLITE_OK; }
  // The low byte of an extended code is its primary code: 517 (SQLITE_BUSY_SNAPSHOT) gives 5,
  // SQLITE_BUSY. Comparing rc directly would miss such variants.
  int primary() const { return rc & 0xff; }
  bool busy() const { return primary() == SQLITE_BUSY || primary() == SQLITE_LOCKED; }
  bool damaged() const { return primary() == SQLITE_NOTADB || primary() == SQLITE_CORRUPT; }
};

enum class Access { ReadWrite, ReadOnly, Frozen };  // Frozen: read-only, without locks or journal files
// Kept has an open connection and commits changes. ReadOnly and Detached have none and work from
// the cache, which in Detached starts out empty.
enum class Mode { Closed, Kept, ReadOnly, Detached };

constexpr int kOpenBusyMs = 100;  // open() waits in its own loop, so that it can say it waits
constexpr int kWriteBusyMs = 2000;

struct Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { reset(); }
  // Statements go before the connection, because sqlite3_close refuses while any are left. Null
  // pointers are accepted by all three calls, so resetting twice does no harm.
  void reset() {
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    sqlite3_close(db);
    put = del = nullptr;
    db = nullptr;
  }
};

struct Store {
  Connection conn;
  Mode mode = Mode::Closed;
  bool retryWrites = false;  // read-only, but what was read is the whole store: writing it later is safe
  bool failing = false;      // the last commit failed (and said so)
  int depth = 0;             // open batches
  std::filesystem::path path;
  Cache cache;
  // Changes not yet committed; nullopt deletes the key.
  std::map<std::string, std::optional<Value>, std::less<>> pending;
  // The whole table is to be emptied before the pending changes are applied, so keys set after a
  // deleteAll survive.
  bool clearAll = false;

  // Leaves depth alone, so a batch that is open across a reopening still counts down to its flush.
  void reset() {
    conn.reset();
    mode = Mode::Closed;
    retryWrites = failing = clearAll = false;
    cache.clear();
    pending.clear();
  }
};

Store& store() {
  static Store s;
  return s;
}

// The last failure on `db`, with the system's own words for an I/O error ("No space left on device").
Status failure(sqlite3* db, int rc) {
  // Without a handle there is no message to ask for, only the general text for the code.
  if (!db) return {rc, sqlite3_errstr(rc)};
  // The message is copied at once, since SQLite may overwrite its buffer on the next call on this
  // connection.
  Status s{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
  if (int os = sqlite3_system_errno(db); os != 0 && (s.primary() == SQLITE_IOERR || s.primary() == SQLITE_FULL ||
                                                     s.primary() == SQLITE_CANTOPEN))
    s.what += std::string(": ") + std::strerror(os);
  return s;
}

Status exec(sqlite3* db, const char* sql) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? Status{} : failure(db, rc);
}

std::string describeValue(sqlite3_stmt* q, int col) {
  switch (sqlite3_column_type(q, col)) {
    case SQLITE_NULL: return "NULL";
    case SQLITE_INTEGER: return fmt::format("the integer {}", sqlite3_column_int64(q, col));
    case SQLITE_FLOAT: return fmt::format("the number {}", sqlite3_column_double(q, col));
    case SQLITE_TEXT: {
      std::string t(reinterpret_cast<const char*>(sqlite3_column_text(q, col)), sqlite3_column_bytes(q, col));
      // Cut to 40 bytes to keep the log line short.
      return "the text '" + (t.size() > 40 ? t.substr(0, 40) + "..." : t) + "'";
    }
    default: return fmt::format("{} bytes of binary data", sqlite3_column_bytes(q, col));
  }
}

// Reads the value column of a row by its type; a value that does not fit or is of another kind is Unreadable.
Cached decode(sqlite3_stmt* q, std::string_view type) {
  // SQLite does not force a value to match the type column, so the kind actually stored is
  // compared with it.
  const int kind = sqlite3_column_type(q, 2);
  if (type == "int" && kind == SQLITE_INTEGER) {
    sqlite3_int64 v = sqlite3_column_int64(q, 2);
    // SQLite integers have 64 bits; 2147483648 is reported as unreadable instead of being wrapped
    // to a negative int.
    if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
    return Unreadable{fmt::format("the int {} does not fit in 32 bits", v)};
  }
  if (type == "float" && (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER)) {
    double d = sqlite3_column_double(q, 2);
    // A double such as 1e39 is finite but beyond FLT_MAX, about 3.4e38, so converting it would not
    // give a usable float.
    if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) return static_cast<float>(d);
    return Unreadable{fmt::format("the float {} is out of range", d)};
  }
  if (type == "string" && kind == SQLITE_TEXT)
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 2)), sqlite3_column_bytes(q, 2));
  if (type == "int" || type == "float" || type == "string")
    return Unreadable{fmt::format("a row of type '{}' holds {}", type, describeValue(q, 2))};
  return Unreadable{fmt::format("the type '{}' is unknown", type)};
}

// A sound file gives a single row "ok". Anything else is the first problem found and is returned
// as SQLITE_CORRUPT, so that damaged() holds and open() can move the file aside.
Status quickCheck(sqlite3* db) {
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &q, nullptr) != SQLITE_OK) return failure(db, SQLITE_ERROR);
  Status s;
  int rc = sqlite3_step(q);
  if (rc != SQLITE_ROW) s = failure(db, rc);
  else if (auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q, 0)); !t || std::string_view(t) != "ok")
    s = {SQLITE_CORRUPT, std::string("the integrity check failed: ") + (t ? t : "")};
  sqlite3_finalize(q);
  return s;
}

Status loadRows(sqlite3* db, Cache& into) {
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &q, nullptr) != SQLITE_OK) return failure(db, SQLITE_ERROR);
  // Rows are gathered here and handed over only after the last one was read, so an error half way
  // leaves the caller's cache untouched.
  Cache rows;
  int rc;
  while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
    const char* key = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    const char* type = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
    // A TEXT PRIMARY KEY in SQLite may still be NULL; such a row has no name to be read by and is
    // skipped.
    if (key) rows[key] = decode(q, type ? type : "NULL");
  }
  Status s = rc == SQLITE_DONE ? Status{} : failure(db, rc);
  sqlite3_finalize(q);
  if (s.ok()) into = std::move(rows);
  return s;
}

bool tableExists(sqlite3* db) {
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'settings'", -1, &q, nullptr);
  bool found = q && sqlite3_step(q) == SQLITE_ROW;
  sqlite3_finalize(q);
  return found;
}

std::string fileUri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (char c : file.string()) {
    // These three characters have a meaning in a URI and must be escaped, so "a#b.db" becomes
    // "a%23b.db".
    if (c == '%' || c == '?' || c == '#') uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    else uri += c;
  }
  return uri + "?immutable=1";
}

// Opens `file` into s.conn and, when `into` is given, reads every row into it.
Status connect(Store& s, const std::filesystem::path& file, Access access, Cache* into) {
  // On failure the half-opened connection stays in s.conn, and callers reset it. A null `into`
  // means the cache is newer than the file and must not be reloaded.
  s.conn.reset();
  const bool write = access == Access::ReadWrite;
  int flags = write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
  if (access == Access::Frozen) flags |= SQLITE_OPEN_URI;
  const std::string name = access == Access::Frozen ? fileUri(file) : file.string();
  if (int rc = sqlite3_open_v2(name.c_str(), &s.conn.db, flags, nullptr); rc != SQLITE_OK) return failure(s.conn.db, rc);
  sqlite3* db = s.conn.db;
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kOpenBusyMs);
  // SQLite may open a write-protected file read-only even when asked for read-write, so success
  // alone does not prove that it can be written.
  if (write && sqlite3_db_readonly(db, "main") == 1) return {SQLITE_READONLY, "the file is read-only"};
  Status st;
  if (write && !(st = exec(db, "PRAGMA journal_mode=WAL")).ok()) return st;
  if (write && !(st = exec(db, "PRAGMA synchronous=NORMAL")).ok()) return st;
  // The check comes before the table is created or read, so damage is reported before any row
  // reaches the cache.
  if (!(st = quickCheck(db)).ok()) return st;
  if (write && !(st = exec(db, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, type TEXT, value)")).ok()) return st;
  if (into) {
    // A read-only store that was never written has no table: it holds nothing.
    if (write || tableExists(db)) st = loadRows(db, *into);
    else into->clear();
    if (!st.ok()) return st;
  }
  // The statements are prepared once per connection and reused by every commit.
  if (write) {
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?, ?, ?)", -1, &s.conn.put, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM settings WHERE key = ?", -1, &s.conn.del, nullptr) != SQLITE_OK)
      return failure(db, SQLITE_ERROR);
  }
  // Commits have no retry loop of their own, so SQLite is given the longer wait from here on.
  sqlite3_busy_timeout(db, kWriteBusyMs);
  return st;
}

// Opens read-write, waiting while another process holds the file locked.
Status connectWaiting(Store& s, const std::filesystem::path& file, double waitSeconds) {
  using Clock = std::chrono::steady_clock;
  // A steady clock keeps the limit right when the system time is changed.
  const auto start = Clock::now();
  auto waited = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  bool told = false;
  for (;;) {
    Status st = connect(s, file, Access::ReadWrite, &s.cache);
    // Errors other than a lock return at once, as waiting would not cure them. With waitSeconds 0
    // there is exactly one try.
    if (!st.busy() || waited() >= waitSeconds) {
      if (told && st.ok()) Log::info(fmt::format("The settings file {} was freed after {:.1f} s", file.string(), waited()));
      return st;
    }
    if (!told) {
      Log::warning(fmt::format("The settings file {} is locked by another process; waiting up to {:g} s", file.string(), waitSeconds));
      told = true;
    }
    // Closed before sleeping, so this process does not hold the file while it waits for the other.
    s.conn.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

std::filesystem::path withSuffix(const std::filesystem::path& p, const std::string& suffix) {
  std::filesystem::path out = p;
  // Appends without a separator, so "a.db" gives "a.db-wal", the name SQLite uses for the journal.
  out += suffix;
  return out;
}

// Renames a damaged store and its journal aside, and says truthfully what happened.
bool moveAside(const std::filesystem::path& file, const std::string& why) {
  // The connection must be closed before this runs, as the file is renamed under its path.
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::filesystem::path aside = withSuffix(file, ".corrupt-" + std::to_string(stamp));
  std::error_code ec;
  // A second damaged file within the same second gets "-2", then "-3", so an earlier copy is not
  // overwritten.
  for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = withSuffix(file, fmt::format(".corrupt-{}-{}", stamp, n));
  // The main file goes first: if this fails, the journal has not been touched and the pair stays
  // together.
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    Log::error(fmt::format("The settings file {} is damaged ({}) and could not be moved aside ({}); the game starts with "
                           "default settings, keeps no changes and leaves the file as it is",
                           file.string(), why, ec.message()));
    return false;
  }
  // The journal goes with the file it belongs to: replayed into a new store it would damage that too.
  std::filesystem::rename(withSuffix(file, "-wal"), withSuffix(aside, "-wal"), ec);
  // The results of these steps are ignored, since either file may be absent. The "-shm" file is
  // only an index over the journal, which SQLite builds again.
  std::filesystem::remove(withSuffix(file, "-wal"), ec);
  std::filesystem::remove(withSuffix(file, "-shm"), ec);
  Log::error(fmt::format("The settings file {} is damaged ({}); it was moved to {} and the game starts with default settings",
                         file.string(), why, aside.string()));
  return true;
}

// Reads a store that cannot be written; answers how the last try went and which access it used.
Status openReadOnly(Store& s, const std::filesystem::path& file, Access& used) {
  Status st;
  // The ordinary read-only open comes first because it also sees changes still in the journal. The
  // frozen one is for cases where that fails, for instance when SQLite cannot create its helper
  // files in the folder. Damage ends the tries, as does success.
  for (Access a : {Access::ReadOnly, Access::Frozen}) {
    used = a;
    st = connect(s, file, a, &s.cache);
    s.conn.reset();  // reads come from the cache
    if (st.ok() || st.damaged()) break;
  }
  return st;
}

Status bindAndStep(sqlite3_stmt* stmt, sqlite3* db) {
  int rc = sqlite3_step(stmt);
  // The error is taken before the reset, and the reset happens on failure too, so the next key
  // starts with a clean statement.
  Status st = rc == SQLITE_DONE ? Status{} : failure(db, rc);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return st;
}

Status put(Connection& c, std::string_view key, const Value& v) {
  // The length is passed because a string_view need not end in a null character. SQLITE_TRANSIENT
  // makes SQLite copy the text, while the type names below are literals and need no copy.
  sqlite3_bind_text(c.put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (auto* i = std::get_if<int>(&v)) {
    sqlite3_bind_text(c.put, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(c.put, 3, *i);
  } else if (auto* f = std::get_if<float>(&v)) {
    sqlite3_bind_text(c.put, 2, "float", -1, SQLITE_STATIC);
    // Widening to double is exact, so the same float comes back on loading.
    sqlite3_bind_double(c.put, 3, *f);
  } else {
    const auto& str = std::get<std::string>(v);
    sqlite3_bind_text(c.put, 2, "string", -1, SQLITE_STATIC);
    sqlite3_bind_text(c.put, 3, str.data(), static_cast<int>(str.size()), SQLITE_TRANSIENT);
  }
  return bindAndStep(c.put, c.db);
}

Status remove(Connection& c, std::string_view key) {
  sqlite3_bind_text(c.del, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  return bindAndStep(c.del, c.db);
}

Status commit(Store& s) {
  sqlite3* db = s.conn.db;
  // Takes the write lock at the start, so a competing writer makes this fail before anything has
  // been changed.
  Status st = exec(db, "BEGIN IMMEDIATE");
  if (st.ok() && s.clearAll) st = exec(db, "DELETE FROM settings");
  // Stops at the first failure. Nothing is removed from pending here; flush clears it only once
  // the commit has succeeded.
  for (auto it = s.pending.begin(); st.ok() && it != s.pending.end(); ++it)
    st = it->second ? put(s.conn, it->first, *it->second) : remove(s.conn, it->first);
  if (st.ok()) st = exec(db, "COMMIT");
  // Some errors make SQLite roll back by itself, and a failed BEGIN opens nothing; autocommit is
  // on again in both cases and a ROLLBACK would only fail.
  if (!st.ok() && !sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
  return st;
}

std::string pendingKeys(const Store& s) {
  std::string keys = s.clearAll ? "all keys" : "";
  // After a deleteAll and a change to volume the list reads: all keys, 'volume'.
  for (const auto& [key, change] : s.pending) keys += (keys.empty() ? "'" : ", '") + key + "'";
  return keys;
}

// Commits what is pending, unless a batch is still open. A store opened read-only is tried for writing
// again, in case the disk has room or the file was made writable since.
void flush(Store& s) {
  if (s.depth > 0 || (s.pending.empty() && !s.clearAll)) return;
  if (s.mode == Mode::ReadOnly && s.retryWrites) {
    // Reads come from the cache, so a failed try needs no connection afterwards.
    if (connect(s, s.path, Access::ReadWrite, nullptr).ok()) {
      s.mode = Mode::Kept;
      Log::info("The settings file " + s.path.string() + " can be written again");
    } else {
      s.conn.reset();
    }
  }
  // In the other modes changes stay in pending, and reads still see them through the cache.
  if (s.mode != Mode::Kept) return;
  Status st = commit(s);
  if (st.ok()) {
    s.pending.clear();
    s.clearAll = false;
    if (s.failing) Log::info("The settings are stored again");
    // The flag limits a series of failed commits to one error, followed by one message when
    // storing works again.
    s.failing = false;
  } else if (!s.failing) {
    Log::error(fmt::format("Could not store the settings {}: {}; they are held in memory and stored with the next change",
                           pendingKeys(s), st.what));
    s.failing = true;
  }
}

void write(std::string_view key, Value v) {
  auto& s = store();
  // The cache is updated first, so the new value can be read even if the commit fails. It also
  // replaces an unreadable entry. The visit is needed because Cached is a different variant from
  // Value.
  s.cache.insert_or_assign(std::string(key), std::visit([](const auto& x) -> Cached { return x; }, v));
  s.pending.insert_or_assign(std::string(key), std::move(v));
  flush(s);
}

template <class T>
T get(std::string_view key, T def) {
  auto& c = store().cache;
  auto it = c.find(key);
  if (it == c.end()) return def;
  // The type must match exactly: after setInt("volume", 1), getFloat("volume", 0.5f) answers 0.5
  // without a warning.
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  if (auto* bad = std::get_if<Unreadable>(&it->second); bad && !bad->warned) {
    bad->warned = true;
    Log::warning(fmt::format("The stored setting '{}' cannot be read: {}; the default is used", key, bad->why));
  }
  return def;
}

}  // namespace

int Settings::getInt(std::string_view key, int def) { return get<int>(key, def); }
float Settings::getFloat(std::string_view key, float def) { return get<float>(key, def); }
std::string Settings::getString(std::string_view key, std::string_view def) { return get<std::string>(key, std::string(def)); }
void Settings::setInt(std::string_view key, int value) { write(key, value); }
void Settings::setFloat(std::string_view key, float value) { write(key, value); }
void Settings::setString(std::string_view key, std::string_view value) { write(key, std::string(value)); }
// A stored row that cannot be read counts as present too, though the getters answer the default
// for it.
bool Settings::hasKey(std::string_view key) { return store().cache.count(key) > 0; }

void Settings::deleteKey(std::string_view key) {
  auto& s = store();
  if (auto it = s.cache.find(key); it != s.cache.end()) s.cache.erase(it);
  // Replaces an earlier uncommitted value of the same key, so the deletion is what gets stored.
  s.pending.insert_or_assign(std::string(key), std::nullopt);
  flush(s);
}

void Settings::deleteAll() {
  auto& s = store();
  s.cache.clear();
  // Earlier changes are dropped because emptying the table covers them.
  s.pending.clear();
  s.clearAll = true;
  flush(s);
}

void Settings::save() {
  auto& s = store();
  flush(s);
  // A passive checkpoint moves what it can from the journal into the main file without waiting for
  // other users. Its result is not needed, because the commits are already in the journal.
  if (s.mode == Mode::Kept) sqlite3_wal_checkpoint_v2(s.conn.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

Settings::Batch::Batch() { ++store().depth; }

Settings::Batch::~Batch() {
  auto& s = store();
  // Only the outermost batch flushes: going from 2 to 1 does nothing, from 1 to 0 commits. The
  // test for 0 covers a close() made while the batch was open.
  if (s.depth > 0 && --s.depth == 0) flush(s);
}

void Settings::open(const std::filesystem::path& file, double lockWaitSeconds) {
  auto& s = store();
  flush(s);  // what the store open until now still holds
  // Clears the old cache, pending changes and connection, so nothing from the previous file can
  // reach the new one.
  s.reset();
  s.path = file;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  Status st = connectWaiting(s, file, lockWaitSeconds);
  if (st.ok()) {
    s.mode = Mode::Kept;
    return;
  }
  s.conn.reset();
  s.cache.clear();
  // Set before the fallbacks are tried, so each early return below leaves the store detached
  // unless it picked another mode.
  s.mode = Mode::Detached;
  // A lock says nothing about the state of the file, so it is neither read nor moved aside.
  if (st.busy()) {
    Log::error(fmt::format("The settings file {} is still locked by another process after {:g} s; the game starts with "
                           "default settings, keeps no changes and leaves the file as it is",
                           file.string(), lockWaitSeconds));
    return;
  }
  if (!st.damaged()) {
    Access used;
    Status ro = openReadOnly(s, file, used);
    if (ro.ok()) {
      s.mode = Mode::ReadOnly;
      // Without its journal the frozen read may miss the last changes: writing over them later could lose them.
      auto wal = std::filesystem::file_size(withSuffix(file, "-wal"), ec);
      // A missing journal sets ec and an empty one has size 0; in both cases the frozen read saw
      // everything. With 4096 bytes in the journal after a frozen read, writing stays off for this
      // run.
      s.retryWrites = used == Access::ReadOnly || ec || wal == 0;
      Log::warning(fmt::format("The settings file {} cannot be written ({}); it was opened read-only and the changes of "
                               "this run are held in memory",
                               file.string(), st.what));
      return;
    }
    s.cache.clear();
    if (!ro.damaged()) {
      Log::error(fmt::format("The settings file {} cannot be opened ({}); the game starts with default settings, keeps "
                             "no changes and leaves the file as it is",
                             file.string(), st.what));
      return;
    }
    // The first failure was something else and the damage showed only on reading, so that is the
    // reason to report.
    st = ro;
  }
  // If the file could not be moved it is still in place, and opening again would meet the same
  // damage.
  if (!moveAside(file, st.what)) return;
  // The damaged file is out of the way, so this creates an empty store. No wait is made for a lock
  // here.
  if ((st = connect(s, file, Access::ReadWrite, &s.cache)).ok()) {
    s.mode = Mode::Kept;
    return;
  }
  s.conn.reset();
  s.cache.clear();
  Log::error(fmt::format("A new settings file {} cannot be made ({}); the game keeps no changes", file.string(), st.what));
}

void Settings::close() {
  auto& s = store();
  // Must come before the reset, which discards whatever could not be committed.
  flush(s);
  s.reset();
  s.path.clear();
  // Batches still open now end without flushing, and the next open() starts with no batch counted.
  s.depth = 0;
}

// False when detached, although values can still be set and read in memory then.
bool Settings::isOpen() { return store().mode == Mode::Kept || store().mode == Mode::ReadOnly; }
bool Settings::isWritable() { return store().mode == Mode::Kept; }

}  // namespace engine
