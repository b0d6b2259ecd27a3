#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "engine/core/Analytics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleInput.h"
#include "race/GameManager.h"
#include "race/UIManager.h"
#include "race/intro/StartCutsceneManager.h"

using namespace engine;

TEST(Theme1Scene, LevelFourSetsUpIntroStartsTheRaceAndTheClockRuns) {
  RaceWorld rw;
  Settings::setInt("CurLevel", 3);
  rw.load("1 to 10 levels");
  rw.world.step();
  GameManager* gm = GameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  ASSERT_EQ(gm->levelsArr.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(gm->levelsArr[static_cast<size_t>(i)]->activeSelf(), i == 3) << "level " << i;
  EXPECT_FLOAT_EQ(gm->theme1Environment->transform().position().x, 3 * 563.0f);

  // Both trucks stand at the level's start points; the opponent is held idle.
  ASSERT_TRUE(gm->player && gm->opponent);
  EXPECT_EQ(gm->player->name, "Player0");
  EXPECT_LT(glm::distance(gm->player->transform().position(), gm->startPointArr[3]->transform().position()), 1.5f);
  EXPECT_LT(glm::distance(gm->opponent->transform().position(), gm->AIStartPointArr[3]->position()), 1.5f);
  EXPECT_TRUE(gm->opponentControl->rigidbody()->isKinematic());
  EXPECT_TRUE(gm->opponentControl->input()->autoInput());
  EXPECT_TRUE(Analytics::has("Th_1_L_04"));
  EXPECT_TRUE(Analytics::has("Truck_1_Sel"));

  // The intro shows its cameras one after another behind fades, then starts the race.
  auto* intro = gm->levelsArr[3]->getComponentInChildren<StartCutsceneManager>();
  ASSERT_NE(intro, nullptr);
  ASSERT_TRUE(intro->fadeImage);
  EXPECT_FALSE(UIManager::instance->gamePlayPanel->activeSelf());  // the race display waits for the race
  EXPECT_TRUE(intro->cameras[0]->activeSelf());
  rw.world.run(3.5);  // the first cover fade is under way
  EXPECT_GT(intro->fadeImage->color.a, 0.2f);
  bool sawSecond = false;
  ASSERT_TRUE(rw.world.runUntil(
      [&] {
        sawSecond = sawSecond || intro->cameras[1]->activeSelf();
        return UIManager::instance->gamePlayPanel->activeSelf();
      },
      20.0));
  EXPECT_TRUE(sawSecond);
  EXPECT_FALSE(intro->fadeImage->gameObject().activeSelf());
  EXPECT_TRUE(gm->mainCamera->activeSelf());
  EXPECT_FALSE(gm->opponentControl->rigidbody()->isKinematic());
  EXPECT_FALSE(gm->opponentControl->input()->autoInput());
  EXPECT_TRUE(gm->playerControl->isEngineRunning());

  // The clock: five seconds later it reads "00 :5"; the finish triggers are on by then too.
  rw.world.run(5.05);
  EXPECT_EQ(UIManager::instance->timerText->text, "00 :5");
  for (auto& t : gm->endPointTriggers[3].levelEndPointTriggers) EXPECT_TRUE(t->activeSelf());
  // The opponent drives off on its own.
  float moved = glm::distance(gm->opponent->transform().position(), gm->AIStartPointArr[3]->position());
  EXPECT_GT(moved, 10.0f);
}
