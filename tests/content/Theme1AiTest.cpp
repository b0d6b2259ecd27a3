// The opponent on the first theme's real tracks: alone it drives every one to the end, and its rays
// see what a truck can stop against there and nothing else.
#include <gtest/gtest.h>

#include <cstdio>

#include "RaceFixture.h"
#include "content/Content.h"
#include "content/tracks/Theme1Tracks.h"
#include "content/tracks/TrackPath.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/vehicle/VehicleController.h"
#include "race/GameManager.h"
#include "race/ai/AiRayScan.h"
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

namespace {

// A first-theme level with its opponent held still wherever a test puts it, to see what its rays see.
struct HeldOpponent {
  RaceWorld rw;
  int level;
  const content::TrackRecipe& recipe;
  content::TrackPath path;
  Vec3 origin;
  NWH_AICarController* driver = nullptr;

  explicit HeldOpponent(int level)
      : level(level),
        recipe(content::theme1Tracks()[static_cast<size_t>(level)]),
        path(recipe),
        origin(static_cast<float>(level) * 563.0f, 0, 0) {
    Settings::setInt("CurLevel", level);
    rw.load("1 to 10 levels");
    rw.world.step();
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->opponent) driver = gm->opponent->getComponent<NWH_AICarController>();
    if (gm) engine::destroy(gm->player);
    rw.world.step();
  }
  // At `s` along the centre line and `lateral` right of it, facing along the road or back down it.
  void place(float s, float lateral, bool facingBack) {
    Transform& t = driver->transform();
    const Vec3 f = path.forward(s);
    t.setPosition(origin + path.point(s, lateral));
    t.setRotation(lookRotation(facingBack ? -f : f));
  }
  Transform& root() const { return GameManager::instance->levelsArr[static_cast<size_t>(level)]->transform(); }
  ai::RayScanResult scan() const { return ai::scanRays(driver->transform(), driver->raySettings(), {}); }
};

}  // namespace

// A ramp's back is a wall to a truck that meets it; its slope is road. Seen from the foot, the face
// behind the slope must not count, or the opponent would swerve off every ramp it means to jump.
TEST(Theme1Ai, RaysSeeARampsBackButNotThroughItsSlope) {
  const auto& tracks = content::theme1Tracks();
  for (int level = 0; level < static_cast<int>(tracks.size()); ++level) {
    HeldOpponent h(level);
    ASSERT_TRUE(h.driver) << "level " << level;
    // Only the ramps: off the centre line the walls would be seen too.
    for (Transform* t : h.root().children())
      if (t->gameObject().name == "Boundaries") t->gameObject().setActive(false);
    for (const content::Ramp& ramp : tracks[static_cast<size_t>(level)].ramps) {
      h.place(ramp.at + 7.0f, ramp.lateral, true);
      const ai::RayScanResult behind = h.scan();
      EXPECT_TRUE(behind.raycasting) << "level " << level + 1 << ", ramp at " << ramp.at << ", from behind";
      h.place(ramp.at - ramp.length, ramp.lateral, false);
      const ai::RayScanResult front = h.scan();
      EXPECT_FALSE(front.raycasting) << "level " << level + 1 << ", ramp at " << ramp.at << ", from its foot";
    }
  }
}

// Each level tunes its opponent, and its rays fit the road: a truck on the centre line anywhere along
// a track is never thrown off its line by the walls, even in the hairpins.
TEST(Theme1Ai, EachLevelTunesItsOpponentAndTheWallsLeaveACentredTruckAlone) {
  const auto& tracks = content::theme1Tracks();
  for (int level = 0; level < static_cast<int>(tracks.size()); ++level) {
    HeldOpponent h(level);
    ASSERT_TRUE(h.driver) << "level " << level;
    EXPECT_FLOAT_EQ(h.driver->maximumSpeedEditor, h.recipe.opponentTopSpeed / 3.6f * 5.0f) << "level " << level + 1;
    std::string swerves;
    for (float s = 20.0f; s < h.path.length() - 20.0f; s += 4.0f) {
      h.place(s, 0.0f, false);
      if (h.scan().ignoreWaypointNow) swerves += " " + std::to_string(static_cast<int>(s));
    }
    EXPECT_EQ(swerves, "") << "level " << level + 1 << " swerves at (m)";
  }
}

// The walls hold all the way along, on the outside of every bend and up and down the hills: a truck
// pushed through a gap lands beside the raised road and can never climb back.
TEST(Theme1Ai, WallsLeaveNoGapAlongEitherSide) {
  for (int level = 0; level < static_cast<int>(content::theme1Tracks().size()); ++level) {
    HeldOpponent h(level);
    h.driver->gameObject().setActive(false);
    std::string gaps;
    for (float s = 8.0f; s < h.path.length() - 8.0f; s += 0.5f)
      for (float side : {-1.0f, 1.0f})
        for (float up : {0.3f, 0.8f, 1.4f}) {
          const Vec3 from = h.origin + h.path.point(s) + Vec3(0, up, 0);
          if (!Physics::raycast(from, h.path.right(s) * side, 12.0f, ~(1u << content::kGroundLayer), false))
            gaps += " " + std::to_string(static_cast<int>(s)) + (side > 0 ? "R" : "L");
        }
    EXPECT_EQ(gaps, "") << "level " << level + 1 << ": no wall at (m)";
  }
}
