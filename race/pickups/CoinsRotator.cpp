/*
 * Turns the coin each physics step and, on the player's first touch, counts it, plays the sound
 * and spawns an effect that lasts one second.
 */
#include "race/pickups/CoinsRotator.h"

#include "common/Tags.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "frontend/SoundManager.h"
#include "race/GameManager.h"

using namespace engine;

void CoinsRotator::onPhysicsStep() {
  if (!isFinite(timeSpeed)) {
    if (!warned_) Log::warning("Coin turning speed is not a number; the coin stands still");
    warned_ = true;
    return;
  }
  // Multiplying on the left turns the coin about the fixed vertical axis, whatever its own tilt.
  transform().setRotation(angleAxis(timeSpeed * Time::fixedDeltaTime(), {0, 1, 0}) * transform().rotation());
}

void CoinsRotator::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag(tags::Player) || picked_) return;
  // A truck with several colliders can enter more than once; only the first entry counts.
  picked_ = true;
  if (SoundManager::Instance) SoundManager::Instance->PlayClip(ClipName::CoinPickUpSound);
  engine::destroy(&gameObject());
  if (auto* gm = findObjectOfType<GameManager>()) gm->coinsCounter += 1;
  if (PickUpEffect)
    if (GameObject* fx = instantiate(PickUpEffect, transform().position(), transform().rotation())) engine::destroy(fx, 1.0f);
}
