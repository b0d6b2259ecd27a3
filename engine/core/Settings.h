#pragma once
// Stored settings: int, float and string values under plain keys, on SQLite at <data dir>/settings.db.
// Every write is committed at once, so a crash loses no finished write.
//
// Writes that belong together go in one transaction, so a crash or a kill stores all of them or none:
//
//   Settings::transaction([&] {
//     Settings::setInt("totalCoins", coins - price);
//     Settings::setInt(keys::playerStatus(truck), 1);
//   });
//
// Transactions nest (the outermost one commits) and reads inside see the writes made so far. Each
// process reads the store once, when it opens, so one game per data dir may write it.
//
// A stored value of the right type that does not fit (an int beyond 32 bits, a float beyond float's
// range, NaN) or is of another kind than its type says reads as the default, with one warning per key.
//
// Faults never cost the stored file: only a file SQLite calls damaged is moved aside. A store locked by
// another process is waited for; one that cannot be written (read-only, disk full) is read and the
// changes of the run are held in memory, and a write that fails is retried with the next one.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::Settings {

int getInt(std::string_view key, int def = 0);
float getFloat(std::string_view key, float def = 0.0f);
std::string getString(std::string_view key, std::string_view def = "");
void setInt(std::string_view key, int value);
void setFloat(std::string_view key, float value);
void setString(std::string_view key, std::string_view value);
bool hasKey(std::string_view key);
void deleteKey(std::string_view key);
void deleteAll();
// Stores what a failed write left over and checkpoints the write-ahead log.
void save();

// Holds the writes of its lifetime and commits them together when the outermost one ends.
class Batch {
 public:
  Batch();
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
};

template <class Fn>
void transaction(Fn&& fn) {
  Batch batch;
  fn();
}

// Opens (or creates) the store. A locked file is waited for up to `lockWaitSeconds`.
void open(const std::filesystem::path& file, double lockWaitSeconds = 20.0);
void close();
bool isOpen();
// True while changes reach the file; false when they are only held in memory.
bool isWritable();

}  // namespace engine::Settings
