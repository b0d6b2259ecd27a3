// Short rays answered from the objects gathered round where the rays before them started must meet
// everything a walk of the whole broadphase meets, on a real level with both trucks racing over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "RaceFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayeredBroadphase.h"
#include "engine/physics/Physics.h"
#include "race/GameManager.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

using namespace engine;

namespace {

struct Ray {
  Vec3 origin, direction;
  float length;
};

// What a ray met, comparable across the two ways of answering it.
using Met = std::vector<std::tuple<const Collider*, long, bool>>;
Met cast(const Ray& r) {
  Met met;
  for (const RaycastHit& h : Physics::raycastAll(r.origin, r.direction, r.length))
    met.emplace_back(h.collider.get(), std::lround(h.distance * 1000), h.isTrigger);
  std::sort(met.begin(), met.end());
  return met;
}

// The rays a truck casts in a step, and more: its wheels' (short, down, from round its body), its
// driver's fan (longer, level), and short ones any way from anywhere near it.
std::vector<Ray> raysRound(const Transform& truck) {
  std::vector<Ray> rays;
  const Vec3 p = truck.position();
  for (float x : {-1.2f, 1.2f})
    for (float z : {-1.8f, 1.8f}) rays.push_back({truck.transformPoint({x, 0.3f, z}), -truck.up(), 1.6f});
  for (int i = -4; i <= 4; ++i)
    rays.push_back({p + Vec3(0, 0.5f, 0), truck.rotation() * Vec3(std::sin(i * 0.3f), 0, std::cos(i * 0.3f)),
                    Random::range(5.0f, 45.0f)});
  for (int i = 0; i < 24; ++i) {
    const Vec3 from = p + Vec3(Random::range(-5.0f, 5.0f), Random::range(-2.0f, 3.0f), Random::range(-5.0f, 5.0f));
    Vec3 dir(Random::range(-1.0f, 1.0f), Random::range(-1.0f, 0.3f), Random::range(-1.0f, 1.0f));
    if (glm::length(dir) < 0.1f) dir = Vec3(0, -1, 0);
    rays.push_back({from, dir, Random::range(0.2f, 12.0f)});
  }
  return rays;
}

struct Level {
  const char* scene;
  int level;
};
class RayRegions : public testing::TestWithParam<Level> {};

TEST_P(RayRegions, MeetWhatTheWholeTreeWalkMeets) {
  RaceWorld race;
  Settings::setInt("CurLevel", GetParam().level);
  race.load(GetParam().scene);
  race.world.step();
  GameManager* gm = GameManager::instance.get();
  ASSERT_TRUE(gm && gm->player && gm->opponent);
  gm->EndCountdownFun();
  auto& broadphase = static_cast<LayeredBroadphase&>(*race.world.engine().module<PhysicsWorld>()->bullet().getBroadphase());
  Random::seed(11);
  int hits = 0;
  for (int step = 0; step < 240; ++step) {
    race.world.step();
    if (step % 8 != 0) continue;
    std::vector<Ray> rays;
    for (const GameObject* truck : {gm->player.get(), gm->opponent.get()})
      if (truck) {
        const auto round = raysRound(truck->transform());
        rays.insert(rays.end(), round.begin(), round.end());
      }
    // Both ways within one step, so the regions built by the first rays serve the rest.
    std::vector<Met> fromRegions;
    broadphase.setRayRegions(true);
    for (const Ray& r : rays) fromRegions.push_back(cast(r));
    broadphase.setRayRegions(false);
    for (std::size_t i = 0; i < rays.size(); ++i) {
      const Met walked = cast(rays[i]);
      hits += static_cast<int>(walked.size());
      EXPECT_EQ(fromRegions[i], walked) << "step " << step << ", ray " << i;
    }
    broadphase.setRayRegions(true);
  }
  // The trucks drove on the road and the rays met it, its walls, the trucks and what lies about.
  EXPECT_GT(hits, 1000);
}

INSTANTIATE_TEST_SUITE_P(Themes, RayRegions,
                         testing::Values(Level{"1 to 10 levels", 0}, Level{"1 to 10 levels", 6},
                                         Level{"21 to 30 levels", 2}, Level{"31 to 40 levels", 8}));

}  // namespace
