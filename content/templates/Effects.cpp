#include "content/templates/Effects.h"

#include "content/build/Builder.h"
#include "content/sounds/GameSounds.h"
#include "engine/audio/AudioSource.h"
#include "content/textures/SurfaceTextures.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Textures.h"

using namespace engine;

namespace content::effects {

ParticleSystem& particles(std::string name, GameObject& parent, const Burst& b, Vec3 localPosition, Quat localRotation) {
  GameObject& o = node(std::move(name), parent, localPosition, localRotation);
  auto* p = o.addComponent<ParticleSystem>();
  p->startColor = b.color;
  p->startSpeed = b.speed;
  p->startSize = b.size;
  p->startLifetime = b.lifetime;
  p->emissionRate = b.rate;
  p->loop = b.loop;
  p->duration = b.loop ? 5.0f : 0.3f;
  p->gravityModifier = b.gravity;
  p->coneAngle = b.cone;
  p->maxParticles = b.max;
  p->endSizeMultiplier = b.grow;
  p->material = unlit(b.color, b.puff ? BlendMode::Alpha : BlendMode::Additive);
  p->material->shader = ShaderKind::Particle;
  if (b.puff) p->material->setMainTexture(Textures::load(textures::kPuff));
  return *p;
}

namespace {
const Vec4 kFireworkColours[] = {{1.0f, 0.3f, 0.2f, 1.0f}, {0.3f, 0.7f, 1.0f, 1.0f}, {1.0f, 0.9f, 0.3f, 1.0f}};

// Three bursts a few metres up, thrown out wide and falling back: seen from the chase camera behind
// a truck that is still some way off, not lost above its view.
void buildFirework(GameObject& root) {
  for (int i = 0; i < 3; ++i) {
    Burst b{kFireworkColours[i], 7.0f + 1.5f * i, 0.55f, 1.6f, 160.0f, false, 0.6f, 75.0f, 150};
    particles("Sparks" + std::to_string(i), root, b, Vec3(0, 1.5f + 1.0f * i, 0), euler(-90, 0, 0));
  }
  auto* a = root.addComponent<AudioSource>(sounds::library().firework);
  a->setVolume(0.8f);
}
}  // namespace

void registerTemplates() {
  Resources::registerTemplate("Effects/CoinPickup", [](GameObject& root) {
    Burst b{{1.0f, 0.85f, 0.2f, 1.0f}, 4.0f, 0.35f, 0.6f, 120.0f, false, 0.5f, 70.0f, 60};
    particles("Sparkle", root, b, Vec3(0.0f), euler(-90, 0, 0));
  });
  Resources::registerTemplate("Effects/FireworkBurst", [](GameObject& root) { buildFirework(root); });
  // Stands by the road until the truck sets it off: the fountain and its bang are the root's own, as
  // what launches it plays the particles and the sound on the firework object itself.
  Resources::registerTemplate("Effects/FireworkRocket", [](GameObject& root) {
    auto* a = root.addComponent<AudioSource>(sounds::library().firework);
    a->setPlayOnAwake(false);
    a->setVolume(0.8f);
    auto* fountain = root.addComponent<ParticleSystem>();
    fountain->playOnAwake = false;
    fountain->loop = false;
    fountain->duration = 0.6f;
    fountain->emissionRate = 400.0f;
    fountain->startSpeed = 11.0f;
    fountain->startSize = 0.6f;
    fountain->startLifetime = 1.8f;
    fountain->gravityModifier = 0.6f;
    fountain->coneAngle = 35.0f;
    fountain->maxParticles = 300;
    fountain->startColor = kFireworkColours[2];
    fountain->material = unlit(kFireworkColours[2], BlendMode::Additive);
    fountain->material->shader = ShaderKind::Particle;
    // The fountain leaves along the rocket's forward: it is placed pointing up, its tube under it.
    box("Launcher", root, Vec3(0, 0, -0.15f), Vec3(0.5f, 0.5f, 0.3f), rgb(60, 60, 70), Solid::None);
  });
}

Template coinPickup() { return Resources::load("Effects/CoinPickup"); }
Template fireworkBurst() { return Resources::load("Effects/FireworkBurst"); }
Template fireworkRocket() { return Resources::load("Effects/FireworkRocket"); }

}  // namespace content::effects
