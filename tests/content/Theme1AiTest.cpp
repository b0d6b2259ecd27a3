// The opponent alone on each track of the first theme: it must drive every one to the end.
#include <gtest/gtest.h>

#include <cstdio>

#include "RaceFixture.h"
#include "content/tracks/Theme1Tracks.h"
#include "content/tracks/TrackPath.h"
#include "engine/core/Time.h"
#include "engine/vehicle/VehicleController.h"
#include "race/GameManager.h"
#include "race/ai/NWH_AICarController.h"
#include "race/ai/NWH_AIWaypointsContainer.h"
#include "race/ai/NWH_Waypoint.h"

using namespace engine;

TEST(Theme1Ai, TheOpponentDrivesEveryTrackToItsEnd) {
  const auto& tracks = content::theme1Tracks();
  for (int level = 0; level < static_cast<int>(tracks.size()); ++level) {
    RaceWorld rw;
    Settings::setInt("CurLevel", level);
    rw.load("1 to 10 levels");
    rw.world.step();
    GameManager* gm = GameManager::instance.get();
    ASSERT_TRUE(gm && gm->opponent) << "level " << level;
    engine::destroy(gm->player);  // released alone
    rw.world.step();
    gm->EndCountdownFun();
    auto* ai = gm->opponent->getComponent<NWH_AICarController>();
    ASSERT_TRUE(ai && ai->waypointsContainer) << "level " << level;
    const auto& wps = ai->waypointsContainer->waypoints;
    ASSERT_FALSE(wps.empty());
    Vec3 goal = wps.back()->transform().position();
    VehicleController* car = gm->opponentControl.get();

    double start = rw.world.engine().realtime(), stuck = 0, worstStuck = 0;
    bool arrived = rw.world.runUntil(
        [&] {
          float v = std::abs(car->signedSpeed());
          stuck = v < 1.0f ? stuck + rw.world.frameStep() : 0.0;
          worstStuck = std::max(worstStuck, stuck);
          return glm::distance(car->transform().position(), goal) < 12.0f;
        },
        150.0);
    double took = rw.world.engine().realtime() - start;
    float length = content::TrackPath(tracks[static_cast<size_t>(level)]).length();
    // Against a fast human line of about 24 m/s on average; reported, not asserted.
    double human = length / 24.0;
    std::printf("[ track %2d ] %-22s %5.0f m  opponent %6.1f s  (%.2f x a fast line)  longest stop %.1f s\n", level + 1,
                tracks[static_cast<size_t>(level)].name.c_str(), length, took, took / human, worstStuck);
    EXPECT_TRUE(arrived) << "level " << level << " opponent at "
                         << glm::distance(car->transform().position(), goal) << " m from the end";
    EXPECT_LE(worstStuck, 4.0) << "level " << level;
  }
}
