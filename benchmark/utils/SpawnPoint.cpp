/*
 * Reads the main camera afresh on each call, so the result follows its current rotation.
 */
#include "benchmark/utils/SpawnPoint.h"

#include "engine/core/Transform.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

std::optional<engine::Vec3> benchmarkSpawnPoint() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return std::nullopt;
  return camera->transform().forward();
}
