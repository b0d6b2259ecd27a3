/*
 * Keeps one spawned effect alive for the configured frames, then destroys it and completes the
 * test.
 */
#include "benchmark/tests/SmokeTest.h"

#include "benchmark/utils/SpawnPoint.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

Routine SmokeTest::Execute() {
  const auto spawn = benchmarkSpawnPoint();
  GameObject* smoke = spawn && SmokeTemplate ? instantiate(SmokeTemplate, *spawn, kIdentity) : nullptr;
  if (!smoke) {
    Log::error("SmokeTest: no main camera or no smoke template");
    co_return;
  }
  Ref<GameObject> instance(smoke);
  for (int counter = 0; counter < MaximumFrameCount; ++counter) co_await EndOfFrame();
  // The effect may be gone after the waits, so the Ref is tested first.
  if (instance) destroy(instance.get());
  CompleteTest();
}
