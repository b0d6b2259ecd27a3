#pragma once
// Runs the offroad executable on a data dir and reads what it leaves there.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Settings.h"

namespace gamerun {

namespace fs = std::filesystem;

inline fs::path freshDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("offroad-app-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

inline std::string readFile(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct GameRun {
  int status = -1;
  std::string out;
};

// Runs the game with `args`; standard output is kept, standard error goes to a file in `dir`.
inline GameRun runGame(const fs::path& dir, const std::string& args) {
  std::string cmd = std::string(OFFROAD_EXE) + " " + args + " --data-dir " + dir.string() + " 2>" + (dir / "stderr.txt").string();
  GameRun r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) r.out += buf;
  r.status = ::pclose(p);
  return r;
}

// Starts `argv` (the program first) with standard output and error in files; returns its process id.
inline pid_t spawn(const std::vector<std::string>& argv, const fs::path& out, const fs::path& err) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) ::_exit(126);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  return pid;
}

inline int exitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

struct Stored {
  int curLevel, furthest, coins;
};
inline Stored readSettings(const fs::path& dir) {
  engine::Settings::open(dir / "settings.db");
  Stored s{engine::Settings::getInt("CurLevel", -1), engine::Settings::getInt("Theme0FLevel", -1),
           engine::Settings::getInt("totalCoins", -1)};
  engine::Settings::close();
  return s;
}

// Plays through the first-run demo that starts `at` seconds into the run: swipes the crate, taps open
// and gas, and next on the results. Swipes before the takes end and taps on buttons not yet shown are
// ignored, so each is tried over a few seconds; only the first that counts acts.
inline std::string demoScript(int at) {
  std::ostringstream s;
  for (int t = 11; t <= 18; ++t) s << at + t << " swipe 1300 600 700 600 0.3\n";
  for (int t = 24; t <= 29; ++t) s << at + t << " tap TapToOpenBtnListener\n";
  for (int t = 30; t <= 34; ++t) s << at + t << " tap GasBtnListener\n";
  for (int t = 56; t <= 106; t += 2) s << at + t << " tap NextBtn\n";
  return s.str();
}

inline bool movedAside(const fs::path& dir) {
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) return true;
  return false;
}

}  // namespace gamerun
