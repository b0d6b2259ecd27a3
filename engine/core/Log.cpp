/*
 * Sends each log line to up to three places: standard error, an open file and every living
 * LogCapture. All of them hang off one shared state created on first use. Turning echo off
 * silences standard error only.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace engine {
namespace {
struct LogState {
  std::ofstream file;
  bool echo = true;
  std::vector<LogCapture*> captures;
};
LogState& state() {
  static LogState s;
  return s;
}
const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}
}  // namespace

void Log::write(LogLevel level, std::string_view text) {
  auto& s = state();
  // A string_view need not end in a null, so the length is passed as the precision.
  if (s.echo) std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
  if (s.file.is_open()) {
    s.file << prefix(level) << text << '\n';
    // Flushing after each line keeps the log readable up to the last message if the process dies.
    s.file.flush();
  }
  // Each capture gets its own copy of the text, because the view may not outlive this call.
  for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
}
void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::openFile(const std::filesystem::path& path) {
  auto& s = state();
  // Opening a stream that is already open fails, so the old file is closed first.
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return;
  std::error_code ec;
  // The error_code form does not throw on failure. If the open below then fails too, is_open stays
  // false and write skips the file.
  std::filesystem::create_directories(path.parent_path(), ec);
  s.file.open(path, std::ios::app);
}

void Log::setEcho(bool on) { state().echo = on; }

LogCapture::LogCapture() { state().captures.push_back(this); }
LogCapture::~LogCapture() {
  auto& c = state().captures;
  // Removes this capture by address, so nested captures may end in any order. It must leave the
  // list here, or write would use a dangling pointer.
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}
bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }
bool LogCapture::contains(LogLevel level, std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(fragment) != std::string::npos;
  });
}
int LogCapture::count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.text.find(fragment) != std::string::npos;
  }));
}

}  // namespace engine
