// The race's chase camera never ends inside a wall or a truck, nor touching one: whatever stands
// between it and the player's truck pulls it in along its line of sight.
#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "engine/ui/UISystem.h"
#include "race/UIManager.h"
#include "content/build/Builder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/rig/VirtualCamera.h"
#include "race/GameManager.h"
#include "race/PlayerReferences.h"

using namespace engine;

namespace {
// The first track's race two seconds in, as a player starts it who skips the intro.
struct RaceUnderWay {
  RaceWorld rw;
  GameManager* gm = nullptr;
  bool started = false;
  RaceUnderWay() {
    Settings::setInt("CurLevel", 0);
    rw.load("1 to 10 levels");
    rw.world.step();
    gm = GameManager::instance.get();
    if (!gm || !gm->player || !gm->opponent || !UISystem::tap("SkipIntroBtn")) return;
    started = rw.world.runUntil([] { return UIManager::instance->gamePlayPanel->activeSelf(); }, 3.0);
    rw.world.run(2.0);
  }
};

// Whether any of the opponent's colliders touches the camera's ball at `at`.
bool touchesOpponent(GameManager* gm, Vec3 at) {
  for (Collider* c : Physics::overlapSphere(at, CameraPullIn{}.cameraRadius))
    if (&c->gameObject().transform().root() == &gm->opponent->transform()) return true;
  return false;
}
}  // namespace

TEST(ChaseCamera, AWallOrTheOtherTruckBehindThePlayerPullsTheCameraIn) {
  RaceUnderWay race;
  ASSERT_TRUE(race.started);
  RaceWorld& rw = race.rw;
  GameManager* gm = race.gm;
  Transform& truck = gm->player->transform();
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  const float free = glm::distance(camera->transform().position(), truck.position());
  ASSERT_GT(free, 8.0f);

  // A wall put up across the road four metres behind the truck.
  Vec3 back = -truck.forward();
  back.y = 0.0f;
  back = glm::normalize(back);
  GameObject& wall = content::solidBox("Wall", content::node("Obstacles"), truck.position() + back * 4.0f + Vec3(0, 2, 0),
                                       {30, 12, 0.5f}, lookRotation(back));
  rw.world.step();
  rw.world.step();
  const Vec3 shown = camera->transform().position();
  EXPECT_LT(glm::dot(shown - truck.position(), back), 4.0f - 0.25f);  // on the truck's side of the wall
  EXPECT_FALSE(wall.getComponent<Collider>()->contains(shown));
  engine::destroyImmediate(&wall);

  Rigidbody* other = gm->opponent->getComponent<Rigidbody>();
  other->setKinematic(true);
  rw.world.run(2.0);  // back out where nothing is in the way
  const Vec3 wanted = camera->transform().position();
  // The opponent's truck just beneath where the camera would be, the line of sight passing over its
  // roof as on a close overtake: the camera's own ball stays out of it.
  for (float below : {2.2f, 1.8f, 1.4f}) {
    SCOPED_TRACE(below);
    gm->opponent->transform().setPositionAndRotation(wanted - Vec3(0, below, 0), truck.rotation());
    rw.world.run(0.5);
    EXPECT_FALSE(touchesOpponent(gm, camera->transform().position()));
  }

  // Higher, in the air just where the camera would be, as off a jump: the camera stays out of it too.
  gm->opponent->transform().setPositionAndRotation(wanted - Vec3(0, 1.1f, 0), truck.rotation());
  rw.world.run(0.5);
  EXPECT_FALSE(gm->opponent->getComponent<Collider>()->contains(camera->transform().position()));
  EXPECT_LT(glm::distance(camera->transform().position(), truck.position()), free - 2.0f);
}


// The low shots beside and ahead of the truck that a track's moments switch on keep out of the other
// truck as well.
TEST(ChaseCamera, TheActionCamerasKeepOutOfTheOtherTruck) {
  RaceUnderWay race;
  ASSERT_TRUE(race.started);
  GameManager* gm = race.gm;
  gm->opponent->getComponent<Rigidbody>()->setKinematic(true);
  PlayerReferences* refs = PlayerReferences::instance.get();
  ASSERT_TRUE(refs);
  for (const Ref<GameObject>& cam : {refs->downVCam, refs->suspensionVCam}) {
    ASSERT_TRUE(cam);
    SCOPED_TRACE(cam->name);
    gm->opponent->transform().setPosition(gm->player->transform().position() + Vec3(0, 0, 60));
    cam->setActive(true);
    race.rw.world.run(1.0);
    // Over the camera's spot, a little further out so that it stands clear of the player's truck.
    const Vec3 wanted = cam->transform().position();
    Vec3 out = wanted - gm->player->transform().position();
    out.y = 0.0f;
    out = glm::normalize(out);
    gm->opponent->transform().setPositionAndRotation(wanted + out * 1.0f - Vec3(0, 1.1f, 0),
                                                     gm->player->transform().rotation());
    race.rw.world.run(0.5);
    EXPECT_FALSE(touchesOpponent(gm, cam->transform().position()));
    cam->setActive(false);
  }
}

// Up on its tail off a ramp's lip, nose down or on its side, the player's own truck swings into the
// line of sight: it is what the camera shows, so the camera stays back.
TEST(ChaseCamera, ThePlayersOwnTruckNeverPullsItsCameraIn) {
  const struct {
    const char* how;
    Vec3 axis;
    float degrees;
  } tips[] = {{"up on its tail", {1, 0, 0}, -80}, {"nose down", {1, 0, 0}, 80}, {"on its side", {0, 0, 1}, 90}};
  for (const auto& tip : tips) {
    SCOPED_TRACE(tip.how);
    RaceUnderWay race;
    ASSERT_TRUE(race.started);
    Transform& truck = race.gm->player->transform();
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const float free = glm::distance(camera->transform().position(), truck.position());
    race.gm->player->getComponent<Rigidbody>()->setKinematic(true);
    truck.setRotation(truck.rotation() * glm::angleAxis(glm::radians(tip.degrees), tip.axis));
    race.rw.world.run(0.5);
    EXPECT_GT(glm::distance(camera->transform().position(), truck.position()), free - 1.0f);
  }
}
