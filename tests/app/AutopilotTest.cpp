// The autopilot stands in for a player in unattended runs: it must get round whatever the race does.
#include <gtest/gtest.h>

#include "Autopilot.h"
#include "content/RaceFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "race/GameManager.h"
#include "race/ai/NWH_AIWaypointsContainer.h"
#include "race/ai/NWH_Waypoint.h"

using namespace engine;

namespace {
// How far up the track the truck is: the index of the waypoint nearest to it.
int progress(const NWH_AIWaypointsContainer& path, Vec3 truck) {
  int best = 0;
  float bestDistance = 1e9f;
  for (std::size_t i = 0; i < path.waypoints.size(); ++i) {
    if (!path.waypoints[i]) continue;
    const float d = glm::distance(path.waypoints[i]->transform().position(), truck);
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}
}  // namespace

TEST(Autopilot, ATruckKnockedRoundTurnsBackAndDrivesOnUpTheTrack) {
  RaceWorld rw;
  rw.world.engine().addModule(std::make_unique<app::Autopilot>());
  rw.load("1 to 10 levels");
  rw.world.step();
  GameManager& gm = *GameManager::instance;
  gm.EndCountdownFun();
  rw.world.run(8.0);
  NWH_AIWaypointsContainer* path = nullptr;
  for (auto* c : findObjectsOfType<NWH_AIWaypointsContainer>())
    if (!c->waypoints.empty()) path = c;
  ASSERT_NE(path, nullptr);
  Transform& truck = gm.player->transform();
  const int before = progress(*path, truck.position());
  ASSERT_GT(before, 0);
  // A knock turns it round where it stands.
  truck.setRotation(glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0)) * truck.rotation());
  gm.playerControl->rigidbody()->setVelocity(Vec3(0.0f));
  rw.world.run(15.0);
  EXPECT_GT(progress(*path, truck.position()), before + 2);
}
