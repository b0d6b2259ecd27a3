/*
 * Passes each named event on to the engine's analytics log and drops an empty name with a warning.
 */
#include "engine/services/AnalyticsService.h"

#include "engine/core/Analytics.h"
#include "engine/core/Log.h"

namespace engine {

void LocalAnalyticsService::logEvent(std::string_view name) {
  if (name.empty()) {
    Log::warning("Analytics: event without a name ignored");
    return;
  }
  Analytics::logEvent(name);
}

}  // namespace engine
