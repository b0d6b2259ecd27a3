#pragma once
// The engine's log: info, warning and error lines to standard error and <data dir>/log.txt.
// Tests capture lines with LogCapture.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);
// Where lines are also appended; empty closes the file.
void openFile(const std::filesystem::path& path);
// Standard error echo (on by default; tests may quiet it).
void setEcho(bool on);
}  // namespace Log

// Collects every line logged while it lives (nesting allowed).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  bool contains(LogLevel level, std::string_view fragment) const;
  int count(std::string_view fragment) const;
  void clear() { lines_.clear(); }

 private:
  friend void Log::write(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
};

}  // namespace engine
