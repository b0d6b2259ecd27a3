// The settings store under the faults of a player's machine: whatever happens, a good file is kept.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "StoreFaults.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

using namespace engine;
using namespace storefaults;
namespace fs = std::filesystem;

namespace {

// Returns an empty directory. The process id in the name keeps test runs at the same time apart,
// and anything left under the same name is removed first.
fs::path freshDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("offroad-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// A store holding 5000 coins, closed as a game leaves it.
void goodStore(const fs::path& file) {
  Settings::open(file);
  Settings::setInt("totalCoins", 5000);
  Settings::close();
}

// Searching backwards from position 0 can match only at the start of the name, so this is a prefix
// test and whatever follows the prefix is ignored.
bool movedAside(const fs::path& dir) {
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("settings.db.corrupt-", 0) == 0) return true;
  return false;
}

// Replaces the whole content of the file. The stream is a temporary, so the file is flushed and
// closed by the end of the statement.
void writeGarbage(const fs::path& file) { std::ofstream(file, std::ios::binary) << std::string(8192, '\x5a'); }

struct Scenario {
  fs::path file;                // the store to open
  double lockWait = 20.0;
  std::function<void()> undo;  // ends the fault before the store is closed
};

// One row of the table below: how to bring the file into a state, then what the run must read,
// report and leave behind for the next start.
struct FileState {
  const char* name;
  // Puts the good store at `file` into the state (in a child process); nullopt where the machine cannot.
  std::function<std::optional<Scenario>(const fs::path& file)> make;
  int coinsRead;  // -1: the default
  bool writable;
  bool movedAside;
  int coinsNextStart;  // after the run stored 777
  const char* says;
};

}  // namespace

TEST(SettingsFaults, EachFileStateKeepsAGoodFileAndSaysWhatHappened) {
  // Here undo waits for the locking process to exit, so the lock is gone before the store is
  // closed and opened again.
  auto locked = [](int ms, double wait) {
    return [ms, wait](const fs::path& f) -> std::optional<Scenario> {
      pid_t locker = holdLocked(f, ms);
      return Scenario{f, wait, [locker] { ::waitpid(locker, nullptr, 0); }};
    };
  };
  auto readOnly = [](bool wholeDir, bool garbage) {
    return [wholeDir, garbage](const fs::path& f) -> std::optional<Scenario> {
      // The garbage has to go in before the mount, since the file cannot be written afterwards.
      if (garbage) writeGarbage(f);
      if (!privateMounts() || !mountReadOnly(wholeDir ? f.parent_path() : f)) return std::nullopt;
      return Scenario{f, 20.0, {}};
    };
  };
  // The two lock rows differ in which time is longer. A 1 s lock within a 20 s wait is sat out, so
  // 5000 is read and 777 stored. A 1.5 s lock outlasts a 0.3 s wait, so the run gets the default
  // of -1, and the next start still finds 5000 because 777 did not reach the file.
  const FileState states[] = {
      {"garbage", [](const fs::path& f) { writeGarbage(f); return std::optional<Scenario>(Scenario{f, 20.0, {}}); },
       -1, true, true, 777, "it was moved to"},
      {"truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); return std::optional<Scenario>(Scenario{f, 20.0, {}}); },
       -1, true, true, 777, "it was moved to"},
      {"locked by another process for 1 s", locked(1000, 20.0), 5000, true, false, 777, "waiting up to 20 s"},
      {"locked longer than the start waits", locked(1500, 0.3), -1, false, false, 5000, "still locked by another process"},
      {"read-only file", readOnly(false, false), 5000, false, false, 5000, "opened read-only"},
      {"read-only dir", readOnly(true, false), 5000, false, false, 5000, "opened read-only"},
      {"garbage in a read-only dir", readOnly(true, true), -1, false, false, -1, "could not be moved aside (Read-only file system)"},
      {"full disk, freed before the end",
       [](const fs::path& f) -> std::optional<Scenario> {
         // The good store is copied to the small disk before the filler takes up the rest, and the
         // scenario then opens that copy. Removing the filler in undo gives the close room to
         // write, so the next start reads 777 although the store was opened read-only.
         fs::path disk = f.parent_path() / "disk";
         if (!privateMounts() || !mountSmallDisk(disk, 256)) return std::nullopt;
         fs::copy_file(f, disk / "settings.db");
         fillDisk(disk / "filler");
         return Scenario{disk / "settings.db", 20.0, [disk] { fs::remove(disk / "filler"); }};
       },
       5000, false, false, 777, "opened read-only"},
  };
  for (const FileState& st : states) {
    SCOPED_TRACE(st.name);
    fs::path dir = freshDir("store-state");
    goodStore(dir / "settings.db");
    // The store is static state and some rows change mounts, so each row runs in a child process
    // and only its text comes back: five values on the first line, then the captured log.
    std::string report = inChild([&] {
      std::optional<Scenario> sc = st.make(dir / "settings.db");
      if (!sc) return std::string("cannot");
      Log::setEcho(false);
      LogCapture log;
      Settings::open(sc->file, sc->lockWait);
      std::ostringstream out;
      out << Settings::getInt("totalCoins", -1) << ' ' << Settings::isWritable() << ' ';
      Settings::setInt("totalCoins", 777);
      out << Settings::getInt("totalCoins", -1) << ' ';
      // The fault ends while the store is still open, so that the close can store what was held
      // back. The second open then shows what really reached the file.
      if (sc->undo) sc->undo();
      Settings::close();
      Settings::open(sc->file);
      out << movedAside(sc->file.parent_path()) << ' ' << Settings::getInt("totalCoins", -1) << '\n';
      Settings::close();
      for (const LogLine& l : log.lines()) out << l.text << '\n';
      return out.str();
    });
    if (report == "cannot") {
      // Only this row is passed over; the rows that need no mounts still count.
      std::printf("[ SKIPPED  ] %s: this machine allows no private mounts\n", st.name);
      continue;
    }
    std::istringstream in(report);
    // For the 1 s lock the line is "5000 1 777 0 777": coins read, writable, coins after the
    // change, moved aside, coins at the next start. The order must match the writes in the child.
    int read = 0, held = 0, next = 0;
    bool writable = false, moved = false;
    in >> read >> writable >> held >> moved >> next;
    ASSERT_TRUE(in) << report;
    EXPECT_EQ(read, st.coinsRead) << report;
    EXPECT_EQ(writable, st.writable) << report;
    // Holds for the rows that are not writable too: a change that cannot be stored is still kept
    // in memory for the run.
    EXPECT_EQ(held, 777) << "the run sees its own change";
    EXPECT_EQ(moved, st.movedAside) << report;
    EXPECT_EQ(next, st.coinsNextStart) << report;
    EXPECT_NE(report.find(st.says), std::string::npos) << report;
    if (!st.movedAside) {
      EXPECT_EQ(report.find("moved to"), std::string::npos) << report;
    }
    fs::remove_all(dir);
  }
}

TEST(SettingsFaults, AWriteThatFailsOnAFullDiskIsStoredWithTheNextOne) {
  fs::path dir = freshDir("store-full");
  std::string report = inChild([&] {
    fs::path disk = dir / "disk";
    if (!privateMounts() || !mountSmallDisk(disk, 256)) return std::string("cannot");
    Log::setEcho(false);
    LogCapture log;
    Settings::open(disk / "settings.db");
    Settings::setInt("totalCoins", 5000);
    // The disk is filled only after 5000 has been stored, so the file is good and the next write
    // is the one that fails.
    fillDisk(disk / "filler");
    Settings::transaction([] {
      Settings::setInt("totalCoins", 6000);
      Settings::setString("nickname", std::string(20000, 'n'));  // more than a page, so the journal must grow
    });
    // The message names both settings of the failed transaction, in alphabetical order and not in
    // the order they were set.
    const bool failed = log.contains(LogLevel::Error, "Could not store the settings 'nickname', 'totalCoins'");
    fs::remove(disk / "filler");
    // Sets a different key on purpose: with the disk free again, this write must also carry the
    // two settings that failed before.
    Settings::setInt("CurLevel", 2);
    const bool recovered = log.contains("The settings are stored again");
    Settings::close();
    // Opening the store again makes the values below come from the file and not from memory.
    Settings::open(disk / "settings.db");
    std::ostringstream out;
    out << failed << ' ' << recovered << ' ' << Settings::getInt("totalCoins") << ' ' << Settings::getInt("CurLevel") << ' '
        << Settings::getString("nickname").size();
    for (const LogLine& l : log.lines()) out << '\n' << l.text;
    return out.str();
  });
  if (report == "cannot") GTEST_SKIP() << "this machine allows no private mounts";
  std::istringstream in(report);
  bool failed = false, recovered = false;
  int coins = 0, level = 0;
  size_t nick = 0;
  in >> failed >> recovered >> coins >> level >> nick;
  EXPECT_TRUE(failed) << report;
  EXPECT_TRUE(recovered) << report;
  // The value from the failed transaction, not the 5000 stored before it.
  EXPECT_EQ(coins, 6000);
  EXPECT_EQ(level, 2);
  EXPECT_EQ(nick, 20000u);
  fs::remove_all(dir);
}
