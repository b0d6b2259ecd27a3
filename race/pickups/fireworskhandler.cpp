/*
 * Looks up the particle system and the sound on one scene object at start, then plays both through
 * a delayed call when the player enters.
 */
#include "race/pickups/fireworskhandler.h"

#include "common/Tags.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

// The name must match the string passed to callLater, or the delayed call would not reach this
// method.
fireworskhandler::fireworskhandler() { registerCall("LaunchTheFireworks", [this] { LaunchTheFireworks(); }); }

void fireworskhandler::onStart() {
  if (!theFireworks) return;
  theFireworksparticlesystem = Ref<ParticleSystem>(theFireworks->getComponent<ParticleSystem>());
  theAudio = Ref<AudioSource>(theFireworks->getComponent<AudioSource>());
}

void fireworskhandler::onTriggerEnter(Collider& other) {
  if (other.gameObject().compareTag(tags::Player)) callLater("LaunchTheFireworks", 1.0f);
}

void fireworskhandler::LaunchTheFireworks() {
  // Each part starts only when idle, so a second pass during the show does not restart it.
  if (theFireworksparticlesystem && !theFireworksparticlesystem->isPlaying()) theFireworksparticlesystem->play();
  if (theAudio && !theAudio->isPlaying()) theAudio->play();
}
