#include "engine/core/Settings.h"

#include <chrono>
#include <map>
#include <variant>

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
  sqlite3* db = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  std::filesystem::path path;
  std::map<std::string, Value, std::less<>> cache;

  ~Store() { shut(); }
  void shut() {
    if (put) sqlite3_finalize(put);
    if (del) sqlite3_finalize(del);
    if (db) sqlite3_close(db);
    put = del = nullptr;
    db = nullptr;
  }
};

Store& store() {
  static Store s;
  return s;
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Opens the file and reads every row into the cache; false when the file is not a usable store.
bool tryOpen(Store& s, const std::filesystem::path& file) {
  if (sqlite3_open_v2(file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) return false;
  sqlite3_busy_timeout(s.db, 2000);
  if (!exec(s.db, "PRAGMA journal_mode=WAL") || !exec(s.db, "PRAGMA synchronous=NORMAL")) return false;
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(s.db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return false;
  bool ok = sqlite3_step(check) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (!ok) return false;
  if (!exec(s.db, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, type TEXT, value)")) return false;
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(s.db, "SELECT key, type, value FROM settings", -1, &q, nullptr) != SQLITE_OK) return false;
  s.cache.clear();
  int rc;
  while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
    const char* key = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    const char* type = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
    if (!key || !type) continue;
    std::string t = type;
    if (t == "int")
      s.cache[key] = sqlite3_column_int(q, 2);
    else if (t == "float")
      s.cache[key] = static_cast<float>(sqlite3_column_double(q, 2));
    else if (t == "string") {
      const char* v = reinterpret_cast<const char*>(sqlite3_column_text(q, 2));
      s.cache[key] = std::string(v ? v : "");
    }
  }
  sqlite3_finalize(q);
  if (rc != SQLITE_DONE) return false;
  return sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?, ?, ?)", -1, &s.put,
                            nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(s.db, "DELETE FROM settings WHERE key = ?", -1, &s.del, nullptr) == SQLITE_OK;
}

void moveAside(const std::filesystem::path& file) {
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::filesystem::path aside = file;
  aside += ".corrupt-" + std::to_string(stamp);
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = file;
    side += suffix;
    std::filesystem::remove(side, ec);
  }
  Log::error("The settings file " + file.string() + " could not be read; it was moved to " + aside.string() +
             " and the game starts with default settings");
}

void write(std::string_view key, const Value& v) {
  auto& s = store();
  s.cache[std::string(key)] = v;
  if (!s.put) return;
  sqlite3_reset(s.put);
  sqlite3_bind_text(s.put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (auto* i = std::get_if<int>(&v)) {
    sqlite3_bind_text(s.put, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(s.put, 3, *i);
  } else if (auto* f = std::get_if<float>(&v)) {
    sqlite3_bind_text(s.put, 2, "float", -1, SQLITE_STATIC);
    sqlite3_bind_double(s.put, 3, *f);
  } else {
    const auto& str = std::get<std::string>(v);
    sqlite3_bind_text(s.put, 2, "string", -1, SQLITE_STATIC);
    sqlite3_bind_text(s.put, 3, str.data(), static_cast<int>(str.size()), SQLITE_TRANSIENT);
  }
  if (sqlite3_step(s.put) != SQLITE_DONE)
    Log::error("Could not store setting '" + std::string(key) + "': " + sqlite3_errmsg(s.db));
  sqlite3_reset(s.put);
}

template <class T>
T get(std::string_view key, T def) {
  auto& c = store().cache;
  auto it = c.find(key);
  if (it == c.end()) return def;
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  return def;
}

}  // namespace

int Settings::getInt(std::string_view key, int def) { return get<int>(key, def); }
float Settings::getFloat(std::string_view key, float def) { return get<float>(key, def); }
std::string Settings::getString(std::string_view key, std::string_view def) { return get<std::string>(key, std::string(def)); }
void Settings::setInt(std::string_view key, int value) { write(key, value); }
void Settings::setFloat(std::string_view key, float value) { write(key, value); }
void Settings::setString(std::string_view key, std::string_view value) { write(key, std::string(value)); }
bool Settings::hasKey(std::string_view key) { return store().cache.count(key) > 0; }

void Settings::deleteKey(std::string_view key) {
  auto& s = store();
  auto it = s.cache.find(key);
  if (it != s.cache.end()) s.cache.erase(it);
  if (!s.del) return;
  sqlite3_reset(s.del);
  sqlite3_bind_text(s.del, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_step(s.del);
  sqlite3_reset(s.del);
}

void Settings::deleteAll() {
  auto& s = store();
  s.cache.clear();
  if (s.db) exec(s.db, "DELETE FROM settings");
}

// Every write is already committed; save only checkpoints the write-ahead log.
void Settings::save() {
  auto& s = store();
  if (s.db) sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void Settings::open(const std::filesystem::path& file) {
  auto& s = store();
  s.shut();
  s.cache.clear();
  s.path = file;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (tryOpen(s, file)) return;
  s.shut();
  if (std::filesystem::exists(file, ec)) moveAside(file);
  if (tryOpen(s, file)) return;
  s.shut();
  s.cache.clear();
  Log::error("The settings file " + file.string() + " cannot be opened; settings will not be kept");
}

void Settings::close() {
  auto& s = store();
  s.shut();
  s.cache.clear();
}

bool Settings::isOpen() { return store().db != nullptr; }

}  // namespace engine
