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

using namespace engine;

TEST(ChaseCamera, AWallOrTheOtherTruckBehindThePlayerPullsTheCameraIn) {
  RaceWorld rw;
  Settings::setInt("CurLevel", 0);
  rw.load("1 to 10 levels");
  rw.world.step();
  GameManager* gm = GameManager::instance.get();
  ASSERT_TRUE(gm && gm->player && gm->opponent);
  ASSERT_TRUE(UISystem::tap("SkipIntroBtn"));  // the race as a player starts it who skips the intro
  ASSERT_TRUE(rw.world.runUntil([] { return UIManager::instance->gamePlayPanel->activeSelf(); }, 3.0));
  rw.world.run(2.0);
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
  const float radius = CameraPullIn{}.cameraRadius;
  for (float below : {2.2f, 1.8f, 1.4f}) {
    SCOPED_TRACE(below);
    gm->opponent->transform().setPositionAndRotation(wanted - Vec3(0, below, 0), truck.rotation());
    rw.world.run(0.5);
    for (Collider* c : Physics::overlapSphere(camera->transform().position(), radius))
      EXPECT_NE(&c->gameObject().transform().root(), &gm->opponent->transform()) << c->gameObject().name;
  }

  // Higher, in the air just where the camera would be, as off a jump: the camera stays out of it too.
  gm->opponent->transform().setPositionAndRotation(wanted - Vec3(0, 1.1f, 0), truck.rotation());
  rw.world.run(0.5);
  EXPECT_FALSE(gm->opponent->getComponent<Collider>()->contains(camera->transform().position()));
  EXPECT_LT(glm::distance(camera->transform().position(), truck.position()), free - 2.0f);
}

