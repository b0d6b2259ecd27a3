// The intros of the first theme on the real levels: the monster truck hand-over of the levels that
// have one, and shots that frame both trucks from clear ground and cut where a blend would pass
// through a truck.
#include <gtest/gtest.h>

#include <cmath>

#include "RaceFixture.h"
#include "content/tracks/Theme1Tracks.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "race/GameManager.h"
#include "race/UIManager.h"
#include "race/endpoint.h"
#include "race/intro/RaceStartManager.h"
#include "race/intro/StartCutsceneManager.h"
#include "race/intro/TruckDispatcher.h"
#include "race/truck/MonsterTruckController.h"

using namespace engine;

namespace {
// Plays the intros on the real levels and checks the trucks, cameras and covers while the world
// steps. The fixture stores the level number, loads the scene, and then looks up the race manager
// and the cutscene manager. Two geometry helpers judge camera positions: one counts solid
// colliders near a point, the other tells why a truck is not in view. The tests follow an intro
// left to run, one skipped at once, the starting pose of the cutscene shots on ten levels, and the
// cuts to the race and finish cameras.
struct Intro {
  RaceWorld rw;
  GameManager* gm = nullptr;
  StartCutsceneManager* cut = nullptr;
  explicit Intro(int level) {
    // Zero-based, so 0 is the first level. It must be stored before the load, which builds the
    // race for the chosen level.
    Settings::setInt("CurLevel", level);
    rw.load("1 to 10 levels");
    rw.world.step();
    gm = GameManager::instance.get();
    for (auto* c : findObjectsOfType<StartCutsceneManager>()) cut = c;
  }
};

// Solid colliders within `radius` of a point.
int solidsAround(Vec3 p, float radius) {
  int n = 0;
  // The overlap can also return triggers, which block nothing and are left out. Trucks count like
  // any other solid.
  for (Collider* c : Physics::overlapSphere(p, radius))
    if (!c->isTrigger()) ++n;
  return n;
}

// Why a camera at `from` looking along `forward` with a vertical field of view `fov` (16:9) does not
// frame the point with nothing solid in the way but what belongs to `target`; empty when it does.
std::string notFramed(Vec3 from, Vec3 forward, float fov, Vec3 point, const GameObject& target) {
  const Vec3 to = point - from;
  const float distance = glm::length(to);
  const Vec3 dir = to / distance;
  // A field of view of 60 gives 30 degrees up and down; tan 30 is 0.577, times 16/9 is 1.026, so
  // about 45.7 degrees to either side.
  const float halfV = glm::radians(fov * 0.5f), halfH = std::atan(std::tan(halfV) * 16.0f / 9.0f);
  // The camera's axes are rebuilt from its forward direction and the world's up, so roll is
  // ignored, and a camera looking straight up or down would give no usable right axis.
  const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), forward));
  const Vec3 up = glm::cross(forward, right);
  const float z = glm::dot(dir, forward);
  // A point behind the camera is rejected first. Otherwise each sideways angle is held against its
  // half angle: 0.6 to the right with 0.8 forward is 36.9 degrees, inside the 45.7 above.
  if (z <= 0.0f || std::atan2(std::abs(glm::dot(dir, right)), z) > halfH || std::atan2(std::abs(glm::dot(dir, up)), z) > halfV)
    return "out of the frame";
  // The ray ends at the point, so nothing beyond it counts. All hits are looked at because the
  // target's own colliders are allowed, and the other truck counts as an obstacle.
  for (const RaycastHit& hit : Physics::raycastAll(from, dir, distance, kAllLayers, false))
    if (hit.gameObject && hit.gameObject.get() != &target && !hit.gameObject->transform().isChildOf(target.transform()))
      return "hidden by " + hit.gameObject->name;
  return "";
}
}  // namespace

TEST(IntroHandOver, TheOpponentIsHeldAndTheLiveMonsterTruckTakesTheModelsPlaceAndRollsOffToTheRaceStart) {
  // Set up before the scene loads, so that messages logged during the load are caught too.
  LogCapture log;
  Intro in(0);
  // The rest relies on the first track having a hand-over, so the test stops here if its data says
  // otherwise.
  ASSERT_TRUE(content::theme1Tracks()[0].introTruck);
  auto* dispatcher = findObjectOfType<TruckDispatcher>();
  ASSERT_NE(dispatcher, nullptr);
  in.rw.world.run(0.2);
  EXPECT_TRUE(log.contains("Player Reached " + in.gm->opponent->name));
  EXPECT_TRUE(in.gm->opponentControl->rigidbody()->isKinematic());
  EXPECT_FALSE(in.gm->opponentControl->isEngineRunning());

  GameObject& truck = *dispatcher->playerTruck;
  // Copied now because the truck is destroyed before the name is looked for in the log.
  const std::string truckName = truck.name;
  GameObject& dummy = *dispatcher->playerDummy;
  // The model's pose is noted before the swap, as the live truck has to appear exactly there.
  const Vec3 modelAt = dummy.transform().position();
  const Quat modelPose = dummy.transform().rotation();
  ASSERT_TRUE(in.rw.world.runUntil([&] { return truck.activeSelf(); }, 3.0));
  EXPECT_FALSE(dummy.activeSelf());
  EXPECT_TRUE(dispatcher->truckRampModel->activeSelf());
  EXPECT_LT(glm::distance(truck.transform().position(), modelAt), 0.02f);
  EXPECT_TRUE(sameRotation(truck.transform().rotation(), modelPose));
  // No jump: it settles on the bed and rolls off smoothly.
  float lift = 0.0f, lastY = truck.transform().position().y;
  // Keeps the largest rise between two frames. Starting from zero, it ignores the frames in which
  // the truck sinks or rolls down.
  for (int i = 0; i < 20; ++i) {
    in.rw.world.step();
    const float y = truck.transform().position().y;
    lift = std::max(lift, y - lastY);
    lastY = y;
  }
  EXPECT_LT(lift, 0.02f) << "a frame-to-frame rise";
  EXPECT_LT(glm::distance(truck.transform().position(), modelAt), 0.6f);

  // Rolled down, the race start takes it: a celebration, then it goes behind the getting-ready cover.
  auto* raceStart = findObjectOfType<RaceStartManager>();
  GameObject& celebration = *raceStart->celebrationCam;
  // Held as Refs because the truck and its carrier are destroyed during the wait, and a Ref then
  // tests false where a plain reference would dangle.
  Ref<GameObject> carrier = raceStart->truckCarrer, cover = raceStart->gettingReadyPanel;
  Ref<GameObject> truckRef(truck);
  ASSERT_TRUE(in.rw.world.runUntil([&] { return celebration.activeSelf(); }, 8.0)) << "it never reached the race start";
  EXPECT_TRUE(truck.getComponent<Rigidbody>()->isKinematic());
  ASSERT_TRUE(in.rw.world.runUntil([&] { return !truckRef; }, 4.0));
  EXPECT_TRUE(log.contains("destory " + truckName));
  // The cover must still be up at the moment the truck vanishes, so that the player does not see
  // it go.
  EXPECT_TRUE(cover->activeSelf());
  EXPECT_FALSE(carrier);
  EXPECT_TRUE(in.rw.world.runUntil([&] { return !cover->activeSelf(); }, 2.0));

  // The intro then ends and starts the race; the opponent drives off.
  ASSERT_TRUE(in.rw.world.runUntil([] { return UIManager::instance->gamePlayPanel->activeSelf(); }, 15.0));
  EXPECT_FALSE(in.gm->opponentControl->rigidbody()->isKinematic());
  EXPECT_TRUE(in.gm->opponentControl->isEngineRunning());
  // Where the opponent stood when the race screen came up; more than 10 units from here after
  // three seconds shows that it really drives.
  const Vec3 held = in.gm->opponent->transform().position();
  in.rw.world.run(3.0);
  EXPECT_GT(glm::distance(in.gm->opponent->transform().position(), held), 10.0f);
}

TEST(IntroHandOver, AnIntroSkippedAtOnceLeavesTheRaceItsCameraAndScreenWhileTheShowGoesOn) {
  Intro in(0);
  // Tapped right after the fixture's single step, while the hand-over has yet to play out.
  ASSERT_TRUE(UISystem::tap("SkipIntroBtn"));
  ASSERT_TRUE(in.rw.world.runUntil([] { return UIManager::instance->gamePlayPanel->activeSelf(); }, 3.0));
  auto* brain = findObjectOfType<CameraBrain>();
  auto* raceStart = findObjectOfType<RaceStartManager>();
  Ref<GameObject> cover = raceStart->gettingReadyPanel, show = raceStart->gameplayCanvas;
  Ref<GameObject> truck = findObjectOfType<TruckDispatcher>()->playerTruck;
  Input::setAxisOverride("Horizontal", 1.0f);  // the player's steering reaches the show truck too
  bool coverSeen = false, otherCamera = false;
  // The condition doubles as a watch: each time it is evaluated it records whether the cover or
  // the show's canvas is visible or another camera is live. Both flags stay set once raised, so
  // even a brief flash fails the checks after the wait.
  ASSERT_TRUE(in.rw.world.runUntil(
      [&] {
        coverSeen = coverSeen || (cover && cover->activeInHierarchy()) || (show && show->activeInHierarchy());
        otherCamera = otherCamera || brain->activeVirtualCamera() != in.gm->mainCamera->getComponent<VirtualCamera>();
        return !truck;
      },
      15.0))
      << "the show truck was not taken away";
  Input::setAxisOverride("Horizontal", 0.0f);
  EXPECT_FALSE(coverSeen);
  EXPECT_FALSE(otherCamera);
}

TEST(IntroHandOver, EveryIntroShotFramesBothTrucksFromClearGround) {
  for (int level = 0; level < 10; ++level) {
    SCOPED_TRACE("level " + std::to_string(level + 1));
    Intro in(level);
    ASSERT_NE(in.cut, nullptr);
    // Aims 1.2 above each truck's origin rather than at the origin itself.
    const Vec3 trucks[] = {in.gm->player->transform().position() + Vec3(0, 1.2f, 0),
                           in.gm->opponent->transform().position() + Vec3(0, 1.2f, 0)};
    const GameObject* owners[] = {in.gm->player.get(), in.gm->opponent.get()};
    for (std::size_t i = 0; i < in.cut->cameras.size(); ++i) {
      const Transform& cam = in.cut->cameras[i]->transform();
      EXPECT_EQ(solidsAround(cam.position(), 0.5f), 0) << "camera " << i << " starts inside something";
      const auto* v = cam.gameObject().getComponent<VirtualCamera>();
      // A shot without a VirtualCamera has no lens to read and is judged at 60 degrees.
      const float fov = v ? v->lens.fieldOfView : 60.0f;
      for (int t = 0; t < 2; ++t)
        EXPECT_EQ(notFramed(cam.position(), cam.forward(), fov, trucks[t], *owners[t]), "")
            << "camera " << i << ", truck " << t;
    }
  }
}

TEST(IntroHandOver, TheRaceCameraAndTheFinishCamerasCutInFromClearGround) {
  Intro in(1);
  auto* brain = findObjectOfType<CameraBrain>();
  GameObject& main = *in.gm->mainCamera;
  ASSERT_TRUE(in.rw.world.runUntil([&] { return main.activeSelf(); }, 20.0));
  // One more frame lets the brain pick up the camera that has just been switched on.
  in.rw.world.step();
  EXPECT_EQ(brain->activeVirtualCamera(), main.getComponent<VirtualCamera>());
  EXPECT_FALSE(brain->isBlending()) << "from the last intro shot, which faces the trucks";

  // At the finish: the player's finish camera, cut in, above the walls and clear of the truck.
  in.rw.world.run(10.5);  // the finish triggers are armed
  // Index 1 matches the level the fixture was given.
  endpoint* finish = in.gm->endPointTriggers[1].levelEndPointTriggers[0]->getComponent<endpoint>();
  // The handler is called with the player's collider as if the truck had crossed the line, which
  // saves driving the whole track.
  finish->onTriggerEnter(*in.gm->player->getComponent<BoxCollider>());
  in.rw.world.step(2);
  auto* cam = in.gm->completeCamPlayer->getComponent<VirtualCamera>();
  EXPECT_EQ(brain->activeVirtualCamera(), cam);
  EXPECT_FALSE(brain->isBlending());
  // No collider is exempt here, so the player's own truck within half a unit of the camera would
  // fail this too.
  EXPECT_EQ(solidsAround(cam->state().position, 0.5f), 0);
  EXPECT_GT(cam->state().position.y - in.gm->player->transform().position().y, 2.4f + 0.5f);
}
