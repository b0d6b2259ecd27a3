/*
 * Stops the smoke on waking and then plays or stops it on request; without a particle system each
 * call does nothing.
 */
#include "race/truck/TireSmoke.h"

#include "engine/render/ParticleSystem.h"

using namespace engine;

void TireSmoke::onWake() {
  smoke_ = Ref<ParticleSystem>(gameObject().getComponent<ParticleSystem>());
  if (smoke_) smoke_->stop();
}

void TireSmoke::playSmoke() {
  if (smoke_) smoke_->play();
}

void TireSmoke::stopSmoke() {
  if (smoke_) smoke_->stop();
}
