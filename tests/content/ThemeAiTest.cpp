// The opponent on the later themes' real tracks and the stunt course: alone it drives every one to
// the end without getting stuck on the way.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "RaceFixture.h"
#include "content/GameStatics.h"
#include "content/tracks/ThemeTracks.h"
#include "content/tracks/TrackPath.h"
#include "engine/vehicle/VehicleController.h"
#include "race/GameManager.h"
#include "race/ai/NWH_AICarController.h"
#include "race/ai/NWH_AIWaypointsContainer.h"
#include "race/ai/NWH_Waypoint.h"

using namespace engine;

namespace {

struct Theme {
  const char* scene;
  int theme;  // index of its tracks, -1 for the stunt course
};

std::vector<content::TrackRecipe> tracksOf(const Theme& t) {
  // The single course is wrapped in a list, so the test can loop over it as over a theme's tracks;
  // its only level is then index 0.
  if (t.theme < 0) return {content::stuntCourse()};
  return content::themeTracks(t.theme);
}

class ThemeAi : public ::testing::TestWithParam<Theme> {};

}  // namespace

TEST_P(ThemeAi, TheOpponentDrivesEveryTrackToItsEnd) {
  const Theme theme = GetParam();
  const auto tracks = tracksOf(theme);
  ASSERT_FALSE(tracks.empty());
  for (int level = 0; level < static_cast<int>(tracks.size()); ++level) {
    SCOPED_TRACE(tracks[static_cast<size_t>(level)].name);
    // Clears the game's static state before the new world is built, so nothing from the level
    // before carries over into this one.
    content::resetGameStatics();
    RaceWorld rw;
    Settings::setInt("CurLevel", level);
    rw.load(theme.scene);
    rw.world.step();
    GameManager* gm = GameManager::instance.get();
    ASSERT_TRUE(gm && gm->opponent);
    engine::destroy(gm->player);  // released alone
    // Lets the player's removal take effect before the race is started.
    rw.world.step();
    // Starts the race directly, without waiting for the intro to play out.
    gm->EndCountdownFun();
    auto* ai = gm->opponent->getComponent<NWH_AICarController>();
    ASSERT_TRUE(ai && ai->waypointsContainer);
    const auto& wps = ai->waypointsContainer->waypoints;
    ASSERT_FALSE(wps.empty());
    const Vec3 goal = wps.back()->transform().position();
    VehicleController* car = gm->opponentControl.get();

    double start = rw.world.engine().realtime(), stuck = 0, worstStuck = 0;
    const bool arrived = rw.world.runUntil(
        [&] {
          // Taken without its sign, so backing away from an obstacle counts as moving.
          const float v = std::abs(car->signedSpeed());
          // Only unbroken standstill adds up: stops of 3 s and 2 s with driving between them give
          // a longest stop of 3 s, not 5. Standing before the first move counts too.
          stuck = v < 1.0f ? stuck + rw.world.frameStep() : 0.0;
          worstStuck = std::max(worstStuck, stuck);
          // Near enough counts as arrived, as the truck need not pass exactly over the last
          // waypoint.
          return glm::distance(car->transform().position(), goal) < 12.0f;
        },
        200.0);
    const double took = rw.world.engine().realtime() - start;
    const float length = content::TrackPath(tracks[static_cast<size_t>(level)]).length();
    std::printf("[ %-26s ] %5.0f m  opponent %6.1f s  %5.1f m/s  longest stop %.1f s\n",
                tracks[static_cast<size_t>(level)].name.c_str(), length, took, length / took, worstStuck);
    // These checks do not end the test, so one failing track still lets the following ones run and
    // report.
    EXPECT_TRUE(arrived) << "opponent at " << glm::distance(car->transform().position(), goal)
                         << " m from the end, waypoint " << ai->currentWaypointIndex << " of " << wps.size();
    EXPECT_LE(worstStuck, 4.0);
  }
}

// Index 0, the first theme, is left out here because Theme1AiTest.cpp drives its tracks.
INSTANTIATE_TEST_SUITE_P(Scenes, ThemeAi,
                         ::testing::Values(Theme{"11 to 20 levels", 1}, Theme{"21 to 30 levels", 2},
                                           Theme{"31 to 40 levels", 3}, Theme{"Stunt Map", -1}),
                         [](const ::testing::TestParamInfo<Theme>& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // scene names with their spaces cannot serve. Themes are counted from
                           // one: index 1 becomes "Theme2".
                           return info.param.theme < 0 ? std::string("StuntMap") : "Theme" + std::to_string(info.param.theme + 1);
                         });
