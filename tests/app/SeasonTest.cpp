// A whole season against the autopilot: on every track of every theme and on the stunt course the
// autopilot and the opponent race to the finish, and in each theme each of them wins some.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Autopilot.h"
#include "content/GameStatics.h"
#include "content/RaceFixture.h"
#include "content/tracks/ThemeTracks.h"
#include "content/tracks/TrackPath.h"
#include "engine/vehicle/VehicleController.h"
#include "race/GameManager.h"
#include "race/UIManager.h"
#include "race/ai/NWH_AICarController.h"
#include "race/endpoint.h"

using namespace engine;

namespace {

struct Theme {
  const char* scene;
  int theme;  // -1: the stunt course
};

struct Race {
  bool finished = false, autopilotWon = false;
  double seconds = 0;  // from the start to the first truck through the finish
  float behind = 0;    // metres between the two trucks then
  double longestStop = 0;  // the opponent's, below 1 m/s, from a second after the start
};

const content::TrackRecipe& recipeOf(const Theme& t, int level) {
  return t.theme < 0 ? content::stuntCourse() : content::themeTracks(t.theme)[static_cast<size_t>(level)];
}

Race race(const Theme& t, int level) {
  const content::TrackRecipe& recipe = recipeOf(t, level);
  content::resetGameStatics();
  RaceWorld rw;
  rw.world.engine().addModule(std::make_unique<app::Autopilot>());
  Settings::setInt("CurTheme", std::max(t.theme, 0));
  Settings::setInt("CurLevel", level);
  rw.load(t.scene);
  Race r;
  UIManager* ui = UIManager::instance.get();
  GameManager* gm = GameManager::instance.get();
  if (!ui || !gm || !rw.world.runUntil([&] { return ui->controlsPanel->activeSelf(); }, 30.0)) return r;
  const double start = rw.world.engine().realtime();
  double stopped = 0;
  r.finished = rw.world.runUntil(
      [&] {
        if (gm->opponentControl && rw.world.engine().realtime() - start > 1.0) {
          stopped = std::abs(gm->opponentControl->signedSpeed()) < 1.0f ? stopped + rw.world.frameStep() : 0.0;
          r.longestStop = std::max(r.longestStop, stopped);
        }
        return endpoint::isLevelComplete;
      },
      240.0);
  r.seconds = rw.world.engine().realtime() - start;
  if (!r.finished || !gm->player || !gm->opponent) return r;
  // The finish stops both trucks' control: whoever is further along the road was first through it.
  const content::TrackPath path(recipe);
  const Vec3 origin = gm->levelsArr[static_cast<size_t>(level)]->transform().position();
  auto along = [&](const GameObject& truck) {
    const Vec3 p = truck.transform().position() - origin;
    float best = 1e9f, at = 0.0f;
    for (std::size_t i = 0; i < path.samples().size(); ++i) {
      const float d = glm::length(path.samples()[i] - Vec2(p.x, p.z));
      if (d < best) best = d, at = path.distances()[i];
    }
    return at;
  };
  const float player = along(*gm->player), opponent = along(*gm->opponent);
  r.autopilotWon = player > opponent;
  r.behind = std::abs(player - opponent);
  return r;
}

class Season : public ::testing::TestWithParam<Theme> {};

}  // namespace

TEST_P(Season, EveryRaceReachesTheFinishAndEachSideWinsSome) {
  const Theme t = GetParam();
  const int levels = t.theme < 0 ? 1 : static_cast<int>(content::themeTracks(t.theme).size());
  int autopilot = 0, opponent = 0;
  for (int level = 0; level < levels; ++level) {
    const Race r = race(t, level);
    const std::string& name = recipeOf(t, level).name;
    std::printf("[ %-26s ] %s  after %6.1f s, %5.1f m along the road ahead, opponent's longest stop %.1f s\n",
                name.c_str(), !r.finished ? "no finish     " : r.autopilotWon ? "autopilot won " : "opponent won  ",
                r.seconds, r.behind, r.longestStop);
    EXPECT_TRUE(r.finished) << name;
    (r.autopilotWon ? autopilot : opponent) += r.finished;
  }
  if (levels > 1) {
    EXPECT_GE(autopilot, 2) << "the autopilot won " << autopilot << " of " << levels;
    EXPECT_GE(opponent, 2) << "the opponent won " << opponent << " of " << levels;
  }
}

INSTANTIATE_TEST_SUITE_P(Themes, Season,
                         ::testing::Values(Theme{"1 to 10 levels", 0}, Theme{"11 to 20 levels", 1}, Theme{"21 to 30 levels", 2},
                                           Theme{"31 to 40 levels", 3}, Theme{"Stunt Map", -1}),
                         [](const ::testing::TestParamInfo<Theme>& info) {
                           return info.param.theme < 0 ? std::string("StuntMap") : "Theme" + std::to_string(info.param.theme + 1);
                         });
