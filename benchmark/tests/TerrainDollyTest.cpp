/*
 * Moves the main camera along points read from a spawned terrain for a fixed number of frames,
 * then removes the terrain and completes. The poses are copied before the flight starts, so the
 * loop itself needs only the camera to survive.
 */
#include "benchmark/tests/TerrainDollyTest.h"

#include <algorithm>

#include "benchmark/utils/TerrainPointContainer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {
// Linear interpolation of rotations along the shorter arc, normalised.
Quat nlerp(const Quat& from, const Quat& to, float t) {
  // A quaternion and its negative are the same rotation, so a negative dot product is mended by
  // flipping one end.
  const Quat end = glm::dot(from, to) < 0.0f ? -to : to;
  return glm::normalize(from * (1.0f - t) + end * t);
}
}  // namespace

Routine TerrainDollyTest::Execute() {
  Camera* camera = Camera::main();
  GameObject* terrain = camera && TerrainTemplate ? instantiate(TerrainTemplate, Vec3(0.0f), kIdentity) : nullptr;
  auto* container = terrain ? terrain->getComponent<TerrainPointContainer>() : nullptr;
  std::vector<Vec3> positions;
  std::vector<Quat> rotations;
  if (container)
    for (const auto& p : container->Points)
      if (p) {
        positions.push_back(p->position());
        rotations.push_back(p->rotation());
      }
  if (positions.empty()) {
    Log::error("TerrainDollyTest: no main camera, no terrain template or a terrain without points");
    co_return;
  }
  Ref<Transform> view(camera->transform());
  Ref<GameObject> instance(terrain);
  std::size_t k = 0;
  for (int frame = 0;; ++frame) {
    if (frame >= MaximumFramesToPlay) {
      if (instance) destroy(instance.get());
      CompleteTest();
      co_return;
    }
    if (!view) {
      Log::error("TerrainDollyTest: the main camera is gone");
      co_return;
    }
    // The clamp keeps a frame longer than a second from carrying the camera past the point; a
    // frame of 0.02 s covers 2% of the way left.
    const float t = std::clamp(Time::deltaTime(), 0.0f, 1.0f);
    view->setPosition(glm::mix(view->position(), positions[k], t));
    view->setRotation(nlerp(view->rotation(), rotations[k], t));
    // The index wraps, so the first point follows the last.
    if (glm::distance(view->position(), positions[k]) < 1.0f) k = (k + 1) % positions.size();
    co_await NextFrame();
  }
}
