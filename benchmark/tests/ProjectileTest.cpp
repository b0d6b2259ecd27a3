#include "benchmark/tests/ProjectileTest.h"

#include "benchmark/utils/SpawnPoint.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {
// Holds the renderer to the test's draw interval for as long as the routine lives, however it ends.
struct DrawIntervalHold {
  double previous = 0;
  explicit DrawIntervalHold(float seconds) {
    if (auto* r = RenderSystem::current()) {
      previous = r->minimumDrawInterval();
      r->setMinimumDrawInterval(seconds);
    }
  }
  DrawIntervalHold(const DrawIntervalHold&) = delete;
  DrawIntervalHold& operator=(const DrawIntervalHold&) = delete;
  ~DrawIntervalHold() {
    if (auto* r = RenderSystem::current()) r->setMinimumDrawInterval(previous);
  }
};
}  // namespace

Routine ProjectileTest::Execute() {
  const auto spawn = benchmarkSpawnPoint();
  if (!spawn || !ProjectileTemplate) {
    Log::error("ProjectileTest: no main camera or no projectile template");
    co_return;
  }
  // The projectiles live under one holder, so that removing tens of thousands of them at the end is
  // one destruction in spawn order rather than a search of the scene's roots for each.
  Ref<GameObject> spawned(createObject("Projectiles"));
  const DrawIntervalHold drawing(DrawInterval);
  for (int frame = 0;; ++frame) {
    if (frame >= MaximumFramesToPlay) {
      CompleteTest();
      if (spawned) destroyImmediate(spawned.get());
      co_return;
    }
    if (!spawned) {
      Log::error("ProjectileTest: the projectiles are gone");
      co_return;
    }
    for (int i = 0; i < PerFrameInstanceCount; ++i) {
      // frame x i degrees about z, taken modulo a turn so the angle stays exact.
      const float angle = static_cast<float>((static_cast<long long>(frame) * i) % 360);
      GameObject* p = instantiate(ProjectileTemplate, *spawn, euler(0, 0, angle), &spawned->transform());
      Rigidbody* body = p ? p->getComponent<Rigidbody>() : nullptr;
      if (!body) {
        Log::error("ProjectileTest: the projectile template has no rigid body");
        co_return;
      }
      body->setVelocity(p->transform().right());
    }
    co_await NextFrame();
  }
}
