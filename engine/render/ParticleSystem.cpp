/*
 * Emits particles from a cone, moves them in world space and turns them into a mesh of quads. Each
 * frame onFrame passes the time step to simulate, which ages and moves the live particles, drops
 * the dead and then spawns new ones through spawn. emit takes the same path at once, without
 * thinning. drawMesh rebuilds one reused mesh from whatever is alive. capacity() is read afresh at
 * each use, so a change of quality level takes effect on the next step.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"

namespace engine {

namespace {
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

ParticleSystem::ParticleSystem() {
  material = std::make_shared<Material>(ShaderKind::Particle);
  material->blend = BlendMode::Alpha;
}

int ParticleSystem::capacity() const {
  return std::max(0, std::min(maxParticles, QualitySettings::current().particleBudget));
}

// Live particles settle at about rate times lifetime: 100 per second for 5 s is 500, so with room
// for 250 the share is 0.5.
float ParticleSystem::thinning() const {
  // A capped burst only ends sooner; a capped loop pulses, emitting in clumps as a full budget's
  // particles age out together.
  if (!loop) return 1.0f;
  const float live = std::max(0.0f, finiteOr(emissionRate, 0.0f)) * std::max(0.01f, finiteOr(startLifetime, 1.0f));
  const auto room = static_cast<float>(capacity());
  return live > room ? room / live : 1.0f;
}

void ParticleSystem::play() {
  playing_ = true;
  elapsed_ = 0.0f;
  emitDebt_ = 0.0f;
}

void ParticleSystem::stop(bool clearAll) {
  playing_ = false;
  if (clearAll) clear();
}

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::onEnable() {
  if (playOnAwake) play();
}

void ParticleSystem::onDisable() { stop(true); }

void ParticleSystem::onFrame() { simulate(Time::deltaTime()); }

// The generator is seeded on the first draw, so a randomSeed set after that has no effect.
float ParticleSystem::random(float lo, float hi) {
  if (!seeded_) {
    rng_.seed(randomSeed ? randomSeed : static_cast<std::uint32_t>(instanceId() * 2654435761u + 1u));
    seeded_ = true;
  }
  return lo + (hi - lo) * std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_);
}

void ParticleSystem::spawn(float thinned) {
  const Transform& t = transform();
  const float angle = glm::radians(std::clamp(finiteOr(coneAngle, 0.0f), 0.0f, 180.0f));
  // A direction inside the cone, uniform over the spherical cap.
  const float cosA = random(std::cos(angle), 1.0f);
  // The max keeps rounding from handing sqrt a negative number.
  const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
  const float phi = random(0.0f, 2.0f * std::numbers::pi_v<float>);
  const Vec3 local{sinA * std::cos(phi), sinA * std::sin(phi), cosA};
  // The square root spreads points evenly over the disc's area; a plain uniform radius would crowd
  // the centre. Using the same phi as the direction makes particles lean outwards from where they
  // start.
  const float r = std::max(0.0f, finiteOr(coneRadius, 0.0f)) * std::sqrt(random(0.0f, 1.0f));
  const Vec3 offset{r * std::cos(phi), r * std::sin(phi), 0.0f};
  const Quat rot = t.rotation();
  Particle p;
  p.position = t.position() + rot * offset;
  p.velocity = rot * local * finiteOr(startSpeed, 0.0f);
  p.age = 0.0f;
  p.lifetime = std::max(0.01f, finiteOr(startLifetime, 1.0f));
  // A thinned cloud keeps its cover (count x area x opacity): each particle a little larger and
  // more opaque, the opacity within 1.
  const float spread = 1.0f / std::max(thinned, 1e-3f);
  // With a share of 0.25 the spread is 4: size grows 1.41 times, so area doubles, and opacity
  // doubles too, making up for a quarter of the count.
  p.size = std::max(0.0f, finiteOr(startSize, 1.0f)) * std::pow(spread, 0.25f);
  p.color = startColor;
  // The inner max leaves a start alpha already above 1 as it was, while 0.8 doubled stops at 1.
  p.color.a = std::min(p.color.a * std::sqrt(spread), std::max(p.color.a, 1.0f));
  particles_.push_back(p);
}

// Works whether or not the system is playing. When the budget is full or overrun, room is zero or
// negative and the loop does not run.
void ParticleSystem::emit(int count) {
  const int room = capacity() - particleCount();
  for (int i = 0; i < std::min(count, room); ++i) spawn(1.0f);
}

void ParticleSystem::simulate(float dt) {
  if (!std::isfinite(dt) || dt <= 0.0f) return;
  const Vec3 gravity{0.0f, -9.81f * finiteOr(gravityModifier, 0.0f), 0.0f};
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // The dead go before anything spawns, so their places are free in this same step. This runs even
  // when stopped, which lets live particles finish.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  elapsed_ += dt;
  const float thinned = thinning();
  // The debt carries fractions of a particle between frames: at 10 per second and 0.016 s steps it
  // grows by 0.16, so the seventh step reaches 1.12, spawns one and keeps 0.12.
  emitDebt_ += std::max(0.0f, finiteOr(emissionRate, 0.0f)) * thinned * dt;
  const int due = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(due);
  const int spawned = std::clamp(capacity() - particleCount(), 0, due);
  for (int i = 0; i < spawned; ++i) spawn(thinned);
  // Thinned emission runs at the budget's edge: one the budget had no room for yet comes next frame.
  emitDebt_ = std::min(emitDebt_ + static_cast<float>(due - spawned), 1.0f);
  // Checked after spawning, so the step that reaches the duration still emits.
  if (!loop && elapsed_ >= duration) playing_ = false;
  // Over budget after a quality change: the oldest go first.
  if (particleCount() > capacity())
    particles_.erase(particles_.begin(), particles_.begin() + (particleCount() - capacity()));
}

// The returned mesh belongs to this system and is overwritten by the next call.
const Mesh* ParticleSystem::drawMesh(std::span<const Vec3> eyes) {
  mesh_.positions.clear();
  mesh_.normals.clear();
  mesh_.uvs.clear();
  mesh_.colors.clear();
  mesh_.indices.clear();
  const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  const float endSize = finiteOr(endSizeMultiplier, 1.0f);
  // A particle is left out only when every eye is within kBillboardGone of it; with no eyes given,
  // none is left out.
  auto faded = [&](const Particle& p) {
    return !eyes.empty() && std::all_of(eyes.begin(), eyes.end(), [&](Vec3 e) {
      return glm::distance(p.position, e) <= kBillboardGone;
    });
  };
  for (const Particle& p : particles_) {
    if (faded(p)) continue;
    const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // Size runs linearly to the end multiplier: size 2 with multiplier 3 is 4 at half life.
    const float size = p.size * (1.0f + (endSize - 1.0f) * life);
    Vec4 c = p.color;
    if (fadeOut) c.a *= 1.0f - life;
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    for (const Vec2& k : corners) {
      mesh_.positions.push_back(p.position);
      // All four vertices sit at the particle's centre, and the normal carries the corner offset
      // and the size instead of a direction.
      mesh_.normals.push_back({k.x, k.y, size});
      mesh_.uvs.push_back(k + Vec2(0.5f));
      mesh_.colors.push_back(c);
    }
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  // Without this the version would stay the same and bindMesh would keep drawing the previous
  // upload.
  mesh_.markChanged();
  return &mesh_;
}

}  // namespace engine
