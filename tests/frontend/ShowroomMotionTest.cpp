// The showroom's motion: the camera that circles and turns with drags, the scrolling texture and the
// spinning objects, on small scenes and in the real garage.
#include <gtest/gtest.h>

#include "GarageKit.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"
#include "frontend/SceneryMotion.h"
#include "frontend/ShowroomCameras.h"

using namespace engine;
using garagetest::GarageKit;

namespace {
// Degrees round the vertical through `centre`, clockwise seen from above increasing.
float bearing(Vec3 p, Vec3 centre) { return glm::degrees(std::atan2(p.x - centre.x, p.z - centre.z)); }
}  // namespace

TEST(CameraMovement, CirclesAtTwentyDegreesASecondAndADragTurnsItEvenWhenTimeStands) {
  TestWorld w(0.02);
  auto& input = w.engine().addModule(std::make_unique<InputSystem>());
  CameraMovement* move = nullptr;
  Transform* target = nullptr;
  w.load([&] {
    target = &createObject("Target").transform();
    target->setPosition({0, 0.5f, 0});
    GameObject& cam = createObject("Cam");
    cam.transform().setPosition({0, 3, -10});
    move = cam.addComponent<CameraMovement>();
    move->target = Ref<Transform>(target);
    move->cam = Ref<Camera>(cam.addComponent<Camera>());
  });
  Transform& t = move->transform();
  const float before = bearing(t.position(), target->position());
  w.run(1.0);
  EXPECT_NEAR(std::remainder(bearing(t.position(), target->position()) - before, 360.0f), -20.0f, 0.6f);
  EXPECT_NEAR(glm::distance(t.position(), target->position()), glm::distance(Vec3(0, 3, -10), Vec3(0, 0.5f, 0)), 1e-3f);

  // A press held still: the camera goes to its distance behind the target, its height within 2..4.1.
  Time::setTimeScale(0.0f);
  const Vec2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
  input.injectMouseMove(centre);
  input.injectMouseButton(0, true);
  w.step(3);
  EXPECT_NEAR(glm::length(Vec2(t.position().x, t.position().z)), 10.0f, 0.7f);
  EXPECT_GE(t.position().y, 2.0f);
  EXPECT_LE(t.position().y, 4.1f);
  const float held = bearing(t.position(), target->position());
  // With time stopped the circling stops, and a drag half the screen's width turns it 90 degrees.
  input.injectMouseMove(centre + Vec2(Screen::width() * 0.5f, 0));
  w.step(2);
  EXPECT_NEAR(std::remainder(bearing(t.position(), target->position()) - held, 360.0f), 90.0f, 2.0f);
  input.injectMouseButton(0, false);
  const Vec3 still = t.position();
  w.step(10);
  EXPECT_EQ(t.position(), still);
  Time::setTimeScale(1.0f);
}

TEST(SceneryMotion, TexturesScrollAndObjectsSpinWithTheClockOnlyWhenAsked) {
  TestWorld w(0.02);
  MoveTexture* scroll = nullptr;
  SimpleRotator *spin = nullptr, *idle = nullptr;
  w.load([&] {
    GameObject& strip = createObject("Strip");
    strip.addComponent<MeshRenderer>(Mesh::quad(1.0f), std::make_shared<Material>(ShaderKind::Unlit));
    scroll = strip.addComponent<MoveTexture>();
    scroll->scrollSpeed = 0.5f;
    spin = createObject("Fan").addComponent<SimpleRotator>();
    spin->shouldRotate = true;
    spin->angleRot = {0, 0, 1};
    spin->speedRot = 90.0f;
    idle = createObject("Still").addComponent<SimpleRotator>();
    idle->angleRot = {30, 30, 30};
    idle->speedRot = 10.0f;
  });
  w.run(1.0);
  auto* rend = scroll->getComponent<MeshRenderer>();
  EXPECT_NEAR(rend->material()->textureOffset().x, Time::time() * 0.5f, 1e-4f);
  EXPECT_NEAR(spin->transform().localEulerAngles().z, 90.0f, 2.5f);
  EXPECT_EQ(idle->transform().localRotation(), kIdentity);
  Time::setTimeScale(0.0f);
  const Quat at = spin->transform().localRotation();
  const float offset = rend->material()->textureOffset().x;
  w.run(0.5);
  EXPECT_EQ(spin->transform().localRotation(), at);
  EXPECT_EQ(rend->material()->textureOffset().x, offset);
  Time::setTimeScale(1.0f);
}

TEST(GarageShowroom, TheHallMovesAndEachScreenBringsItsCamera) {
  GarageKit kit;
  MenuManager& m = kit.open();
  auto* brain = m.MainCamera->getComponent<CameraBrain>();
  // A first visit: the daily reward and then the profile come up over the circling hall view.
  kit.world.run(2.0);
  ASSERT_TRUE(brain->activeVirtualCamera());
  EXPECT_EQ(brain->activeVirtualCamera()->gameObject().name, "CirclingVCam");
  std::map<std::string, Quat> before;
  for (const char* name : {"Blades", "RimLights"}) before[name] = GameObject::find(name)->transform().localRotation();
  const float strip = GameObject::find("ChevronStrip")->getComponent<MeshRenderer>()->material()->textureOffset().x;
  kit.world.run(0.5);
  for (const auto& [name, q] : before) EXPECT_NE(GameObject::find(name)->transform().localRotation(), q) << name;
  EXPECT_GT(GameObject::find("ChevronStrip")->getComponent<MeshRenderer>()->material()->textureOffset().x, strip);

  // With the overlays gone the main menu shows the truck; the truck screen its own camera.
  m.UserProfilePanel->setActive(false);
  m.DailyRewardPanel->setActive(false);
  kit.world.step();
  EXPECT_EQ(brain->activeVirtualCamera(), m.menuVCam.get());
  ASSERT_TRUE(GarageKit::tap("OpenTruckSelection"));
  kit.world.run(1.0);
  EXPECT_EQ(brain->activeVirtualCamera()->gameObject().name, "TruckVCam");
  ASSERT_TRUE(GarageKit::tap("OnBack"));
  kit.world.run(1.5);
  EXPECT_EQ(brain->activeVirtualCamera(), m.menuVCam.get());
}
