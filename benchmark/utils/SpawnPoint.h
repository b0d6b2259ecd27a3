#pragma once
// Where the benchmark's scene tests put what they spawn: the point whose coordinates are the main
// camera's forward direction, taken when the test starts. Empty without a main camera.
#include <optional>

#include "engine/core/Math.h"

std::optional<engine::Vec3> benchmarkSpawnPoint();
