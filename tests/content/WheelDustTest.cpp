// The trucks' wheel dust on the first track: no puffs from a standing or airborne wheel, a full cloud
// from a wheel rolling briskly over the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RaceFixture.h"
#include "content/GameStatics.h"
#include "content/templates/WheelDust.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/WheelController.h"

using namespace engine;
using content::trucks::WheelDust;

TEST(WheelDust, PuffsOnlyFromWheelsRollingOnTheGround) {
  content::resetGameStatics();
  RaceWorld rw;
  rw.load("1 to 10 levels");
  rw.world.step();
  const auto dusts = findObjectsOfType<WheelDust>();
  ASSERT_EQ(dusts.size(), 8u);  // four wheels on each truck
  int rolling = 0, still = 0;
  // Through the intro (both trucks held) and the race's first seconds (the opponent drives off).
  for (int i = 0; i < 60; ++i) {
    rw.world.run(0.5);
    for (WheelDust* d : dusts) {
      const auto* wheel = d->transform().parent()->gameObject().getComponent<WheelController>();
      const float rate = d->gameObject().getComponent<ParticleSystem>()->emissionRate;
      const float speed = std::abs(wheel->rpm()) / 60.0f * 6.2831853f * wheel->radius;
      const float expected = wheel->grounded() ? d->fullRate * std::min(speed / d->fullSpeed, 1.0f) : 0.0f;
      EXPECT_NEAR(rate, expected, 0.02f * d->fullRate) << "grounded " << wheel->grounded() << ", " << speed << " m/s at " << i;
      still += rate < 0.02f * d->fullRate;
      rolling += rate == d->fullRate;
    }
  }
  EXPECT_GT(still, 0);
  EXPECT_GT(rolling, 0);
}
