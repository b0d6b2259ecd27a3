/*
 * Logs ignoreNow at each pause and resume, and on resume asks the advertising service for an
 * app-open advert unless that flag is set.
 */
#include "ads/AppOpenAdController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/services/Services.h"

using namespace engine;

bool AppOpenAdController::ignoreNow = false;

namespace {
void logIgnoreNow() { Log::info(std::string("Ignore Now: ") + (AppOpenAdController::ignoreNow ? "True" : "False")); }
}  // namespace

void AppOpenAdController::onPause() { logIgnoreNow(); }

void AppOpenAdController::onResume() {
  logIgnoreNow();
  if (!ignoreNow) Services::advertising().showAppOpen();
}
