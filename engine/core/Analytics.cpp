/*
 * Keeps event names in memory and, while a file is open, also appends each as a JSON line with its
 * wall-clock time in milliseconds. Both live in one static made on first use, so logging works
 * with no file open. Opening a file forgets the names gathered so far, while close() keeps them.
 */
#include "engine/core/Analytics.h"

#include <algorithm>
#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

namespace engine {
namespace {
struct AnalyticsState {
  std::ofstream file;
  std::vector<std::string> events;
};
AnalyticsState& st() {
  static AnalyticsState s;
  return s;
}
}  // namespace

void Analytics::logEvent(std::string_view name) {
  auto& s = st();
  s.events.emplace_back(name);
  if (s.file.is_open()) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    nlohmann::json j{{"event", std::string(name)}, {"time_ms", ms}};
    s.file << j.dump() << '\n';
    // Flushed per event, so a later crash does not take buffered lines with it.
    s.file.flush();
  }
}
const std::vector<std::string>& Analytics::events() { return st().events; }
bool Analytics::has(std::string_view name) {
  auto& e = st().events;
  return std::find(e.begin(), e.end(), name) != e.end();
}
void Analytics::clearMemory() { st().events.clear(); }
void Analytics::open(const std::filesystem::path& file) {
  auto& s = st();
  if (s.file.is_open()) s.file.close();
  s.events.clear();
  // Append mode keeps what earlier runs wrote.
  s.file.open(file, std::ios::app);
}
void Analytics::close() {
  if (st().file.is_open()) st().file.close();
}

}  // namespace engine
