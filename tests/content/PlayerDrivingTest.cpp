// Driving the player's truck on a real level: it meets the opponent as a solid body, a reset truck
// can drive on, and steering leans the chase camera.
#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/VirtualCamera.h"
#include "race/UIManager.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleInput.h"
#include "content/templates/Trucks.h"
#include "engine/core/Settings.h"
#include "race/DrivingControls.h"
#include "race/GameManager.h"
#include "engine/ui/UIRect.h"

using namespace engine;

namespace {
// A level's race started at once, as the intro's end starts it.
GameManager& startedRace(RaceWorld& rw) {
  // The second level: the first one's intro holds the opponent at its start for a monster truck show.
  Settings::setInt("CurLevel", 1);
  rw.load("1 to 10 levels");
  rw.world.step();
  GameManager* gm = GameManager::instance.get();
  EXPECT_TRUE(gm && gm->player && gm->opponent);
  gm->EndCountdownFun();
  return *gm;
}
}  // namespace

TEST(TruckContact, ATruckDrivenIntoTheOpponentPushesItInsteadOfPassingThrough) {
  RaceWorld rw;
  GameManager* gm = &startedRace(rw);
  // The opponent stands still (its driver off); the player's truck starts right behind it.
  gm->opponentControl->input()->setAutoInput(true);
  Transform& opponent = gm->opponent->transform();
  const Vec3 start = opponent.position();
  gm->player->transform().setPosition(start - opponent.forward() * 7.0f);
  gm->player->transform().setRotation(opponent.rotation());
  Input::setAxisOverride("Vertical", 1.0f);
  rw.world.run(4.0);
  Input::setAxisOverride("Vertical", 0.0f);
  const Vec3 along = opponent.forward();
  const float playerAhead = glm::dot(gm->player->transform().position() - start, along);
  const float opponentMoved = glm::dot(opponent.position() - start, along);
  EXPECT_GT(opponentMoved, 1.0f) << "the opponent was not pushed";
  EXPECT_LT(playerAhead, opponentMoved) << "the player's truck passed through the opponent";
}


TEST(PlayerDriving, AResetTruckRunsItsEngineAndDrivesOn) {
  RaceWorld rw;
  GameManager& gm = startedRace(rw);
  rw.world.run(1.0);
  UIManager::instance->ResetTruck();
  rw.world.step();
  ASSERT_TRUE(gm.playerControl);
  EXPECT_TRUE(gm.playerControl->isEngineRunning());
  const Vec3 from = gm.player->transform().position();
  Input::setAxisOverride("Vertical", 1.0f);
  rw.world.run(3.0);
  Input::setAxisOverride("Vertical", 0.0f);
  EXPECT_GT(glm::distance(gm.player->transform().position(), from), 10.0f);
}

TEST(PlayerDriving, SteeringLeansTheChaseCameraAndStraighteningLevelsIt) {
  RaceWorld rw;
  GameManager& gm = startedRace(rw);
  auto* cam = gm.mainCamera->getComponent<VirtualCamera>();
  Input::setAxisOverride("Vertical", 1.0f);
  rw.world.run(2.0);  // above walking pace, where the tilt acts
  ASSERT_GT(gm.playerControl->signedSpeed(), 2.0f);
  Input::setAxisOverride("Horizontal", -1.0f);
  rw.world.run(1.0);
  EXPECT_GT(cam->lens.dutch, 2.0f);
  Input::setAxisOverride("Horizontal", 1.0f);
  rw.world.run(0.3);
  EXPECT_LT(cam->lens.dutch, 2.0f);  // on its way to the other side
  Input::setAxisOverride("Horizontal", 0.0f);
  rw.world.run(1.5);
  EXPECT_NEAR(cam->lens.dutch, 0.0f, 0.01f);
  Input::setAxisOverride("Vertical", 0.0f);
}

TEST(PlayerDriving, TheOnScreenPedalAndSteeringButtonDriveTheTruckAndLeanTheCamera) {
  RaceWorld rw;
  GameManager& gm = startedRace(rw);
  auto* input = rw.world.engine().module<InputSystem>();
  auto* drive = UIManager::instance->controlsPanel->getComponent<DrivingControls>();
  ASSERT_TRUE(drive && UIManager::instance->controlsPanel->activeInHierarchy());
  auto* cam = gm.mainCamera->getComponent<VirtualCamera>();
  const Vec3 from = gm.player->transform().position();
  input->injectTouch(1, TouchPhase::Began, drive->gasPedal->screenRect().center());
  rw.world.run(2.0);
  EXPECT_GT(gm.playerControl->signedSpeed(), 2.0f);
  EXPECT_GT(glm::distance(gm.player->transform().position(), from), 5.0f);
  input->injectTouch(2, TouchPhase::Began, drive->steerLeft->screenRect().center());
  rw.world.run(1.0);
  EXPECT_LT(gm.playerControl->input()->steering(), -0.5f);
  EXPECT_GT(cam->lens.dutch, 2.0f);  // as the key does
  input->injectTouch(2, TouchPhase::Ended, drive->steerLeft->screenRect().center());
  input->injectTouch(1, TouchPhase::Ended, drive->gasPedal->screenRect().center());
  rw.world.run(1.5);
  EXPECT_NEAR(cam->lens.dutch, 0.0f, 0.01f);
  EXPECT_EQ(gm.playerControl->input()->throttle(), 0.0f);
}

TEST(PlayerDriving, TheEquippedTruckRacesWithItsOwnFiguresAndTheOpponentWithTheStarters) {
  RaceWorld rw;
  Settings::setInt("STruck", 4);
  GameManager& gm = startedRace(rw);
  const auto& looks = content::trucks::playerTrucks();
  EXPECT_EQ(gm.playerControl->maxPower(), looks[4].maxPower);
  EXPECT_EQ(gm.playerControl->brakeForce, looks[4].brakeForce);
  EXPECT_EQ(gm.opponentControl->brakeForce, looks[0].brakeForce);
}
