/*
 * Takes one battery reading, overwriting the last, when counting starts.
 */
#include "benchmark/PerformanceTracker.h"

#include "engine/services/Services.h"

void PerformanceTracker::StartCounting() { _batteryLevel = engine::Services::battery().level(); }
