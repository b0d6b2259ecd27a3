/*
 * Puts a particle effect and a bloom component into the scene, holds them for a fixed count of
 * frames, reports completion and then takes both out again. A missing input ends the routine with
 * a logged error and no CompleteTest call.
 */
#include "benchmark/tests/BloomTest.h"

#include "benchmark/utils/SpawnPoint.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

Routine BloomTest::Execute() {
  Camera* camera = Camera::main();
  const auto spawn = benchmarkSpawnPoint();
  if (!camera || !spawn || !ParticleSystemTemplate || !BloomMaterial) {
    Log::error("BloomTest: no main camera, particle template or bloom material");
    co_return;
  }
  Ref<Bloom> bloom(camera->gameObject().addComponent<Bloom>(BloomMaterial));
  GameObject* effect = instantiate(ParticleSystemTemplate, *spawn, kIdentity);
  auto* particles = effect ? effect->getComponentInChildren<ParticleSystem>() : nullptr;
  if (!particles) {
    Log::error("BloomTest: the particle template has no particle system");
    co_return;
  }
  // The waits below span many frames in which the scene may destroy these objects, so they are
  // held as Refs and tested before the clean-up.
  Ref<GameObject> instance(effect);
  Ref<ParticleSystem> system(particles);
  system->play();
  for (int counter = 0; counter < MaximumCapturedFrameCount; ++counter) co_await EndOfFrame();
  CompleteTest();
  if (system) system->stop();
  if (instance) destroyImmediate(instance.get());
  if (bloom) destroy(bloom.get());
}
