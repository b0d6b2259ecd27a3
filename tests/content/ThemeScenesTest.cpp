// The later themes' scenes and the stunt map loaded by the names the level screen uses: the stored
// level is the live one, each theme's landscape stands under it, the race-start event names theme and
// level, and the music changes to the theme's at the race start.
#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "content/GameStatics.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Analytics.h"
#include "frontend/SoundManager.h"
#include "race/GameManager.h"
#include "race/UIManager.h"

using namespace engine;

namespace {
std::string musicPlaying() {
  SoundManager* sm = SoundManager::Instance.get();
  return sm && sm->musicSource && sm->musicSource->clip() ? sm->musicSource->clip()->name() : "";
}
}  // namespace

TEST(ThemeScenes, EachStartsTheStoredLevelInItsLandscapeAndPlaysItsMusic) {
  enum Env { None, Forest, Autumn, Snow };
  struct Case {
    const char* scene;  // as the level and map screens load it
    int theme, level;
    Env env;
    float envX;
    const char* event;
    const char* musicAtStart;
    const char* musicRacing;
  } cases[] = {
      {"11 to 20 Levels", 1, 3, Forest, 3000, "Th_2_L_04", "Theme1BgMusic", "Theme2BgMusic"},
      {"11 to 20 Levels", 1, 7, Autumn, 7000, "Th_2_L_08", "Theme1BgMusic", "Theme2BgMusic"},
      {"21 to 30 Levels", 2, 9, Snow, 3600, "Th_3_L_10", "Theme1BgMusic", "Theme3BgMusic"},
      // The fourth theme asks for no race music: its own tune stands in the first theme's place.
      {"31 to 40 Levels", 3, 0, None, 0, "Th_4_L_01", "Theme4BgMusic", "Theme4BgMusic"},
      {"Stunt Map", 0, 5, None, 0, "Th_1_L_06", "StuntMapMusic", "StuntMapMusic"},
      // Reached from the map screen after the frozen pass, the stored theme is still 2.
      {"Stunt Map", 2, 0, None, 0, "Th_3_L_01", "StuntMapMusic", "StuntMapMusic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " level " + std::to_string(c.level));
    content::resetGameStatics();
    RaceWorld rw;
    Settings::setInt("CurTheme", c.theme);
    Settings::setInt("CurLevel", c.level);
    rw.load(c.scene);
    rw.world.step();
    GameManager* gm = GameManager::instance.get();
    ASSERT_TRUE(gm && gm->player && gm->opponent);
    ASSERT_EQ(gm->levelsArr.size(), 10u);
    const GameObject* live = gm->levelsArr[static_cast<size_t>(c.level)].get();
    for (const auto& l : gm->levelsArr) EXPECT_EQ(l->activeSelf(), l.get() == live);
    EXPECT_LT(glm::distance(gm->player->transform().position(),
                            gm->startPointArr[static_cast<size_t>(c.level)]->transform().position()), 1.5f);
    EXPECT_LT(glm::distance(gm->opponent->transform().position(),
                            gm->AIStartPointArr[static_cast<size_t>(c.level)]->position()), 1.5f);
    EXPECT_TRUE(Analytics::has(c.event));

    const GameObject* envs[] = {nullptr, gm->theme2Environment1.get(), gm->theme2Environment2.get(),
                                gm->theme3Environment.get()};
    for (int e = Forest; e <= Snow; ++e) {
      if (!envs[e]) continue;
      EXPECT_EQ(envs[e]->activeInHierarchy(), e == c.env) << "landscape " << e;
      if (e == c.env) {
        EXPECT_FLOAT_EQ(envs[e]->transform().position().x, c.envX);
      }
    }
    if (c.env == None) {
      EXPECT_FALSE(gm->theme1Environment || gm->theme2Environment1 || gm->theme2Environment2 || gm->theme3Environment);
    }

    EXPECT_EQ(musicPlaying(), c.musicAtStart);
    ASSERT_TRUE(rw.world.runUntil([] { return UIManager::instance->gamePlayPanel->activeSelf(); }, 20.0));
    rw.world.run(1.5);  // the old tune fades out first
    EXPECT_EQ(musicPlaying(), c.musicRacing);
  }
}
