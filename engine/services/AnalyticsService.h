#pragma once
// Analytics events by bare name.
#include <string_view>

namespace engine {

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void logEvent(std::string_view name) = 0;
};

// Writes to the engine's analytics log (<data dir>/analytics.jsonl).
class LocalAnalyticsService final : public AnalyticsService {
 public:
  void logEvent(std::string_view name) override;
};

}  // namespace engine
