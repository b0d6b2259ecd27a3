// The camera shots of every track of the first theme on the real levels. Through the intro no frame
// is drawn from inside anything, and each intro shot sees both race trucks (the monster truck show's
// its truck). At the finish, won and lost, the player's finish camera and then the opponent's see their
// truck with nothing in the way. With OFFROAD_SHOTS_DIR set, those frames are also drawn there
// (intro-L-N-name.png, finish-L-won-player.png, ...).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>

#include "RaceFixture.h"
#include "content/GameStatics.h"
#include "content/tracks/Theme1Tracks.h"
#include "content/tracks/TrackPath.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/ui/UISystem.h"
#include "race/GameManager.h"
#include "race/UIManager.h"
#include "race/endpoint.h"

using namespace engine;

namespace {

const char* shotsDir() { return std::getenv("OFFROAD_SHOTS_DIR"); }

// What is around the camera at `from`: the first solid within 0.4 m, or empty.
std::string inside(Vec3 from) {
  for (Collider* c : Physics::overlapSphere(from, 0.4f))
    if (!c->isTrigger()) return "starts inside " + c->gameObject().name;
  return "";
}

// What keeps the drawn camera from showing `truck` clearly: a solid around the camera, a wall between
// the camera's place and the truck (for a camera `besideIt`), the truck out of its frame, or something
// solid in the sight line; empty when nothing does.
std::string blocked(const GameObject& truck, bool besideIt = false) {
  const GameObject* camObj = GameObject::findWithTag("MainCamera");
  if (!camObj) return "no camera";
  const Transform& cam = camObj->transform();
  const Vec3 from = cam.position(), forward = cam.forward();
  if (std::string why = inside(from); !why.empty()) return why;
  const auto* lens = camObj->getComponent<Camera>();
  const float halfV = glm::radians((lens ? lens->fieldOfView : 60.0f) * 0.5f),
              halfH = std::atan(std::tan(halfV) * 16.0f / 9.0f);
  const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), forward));
  const Vec3 up = glm::cross(forward, right);
  // On the truck's side of every wall: the level line from the truck out to below the camera is clear.
  const Vec3 low = truck.transform().position() + Vec3(0, 0.6f, 0);
  const Vec3 out(from.x - low.x, 0.0f, from.z - low.z);
  if (besideIt && glm::length(out) > 0.1f)
    for (const RaycastHit& hit : Physics::raycastAll(low, glm::normalize(out), glm::length(out), kAllLayers, false))
      if (hit.gameObject && hit.gameObject.get() != &truck && !hit.gameObject->transform().isChildOf(truck.transform()))
        return "stands behind " + hit.gameObject->name;
  // Its wheels and its roof.
  for (float height : {0.6f, 1.5f}) {
    const Vec3 to = truck.transform().position() + Vec3(0, height, 0) - from;
    const float distance = glm::length(to);
    const Vec3 dir = to / distance;
    const float z = glm::dot(dir, forward);
    if (z <= 0.0f || std::atan2(std::abs(glm::dot(dir, right)), z) > halfH || std::atan2(std::abs(glm::dot(dir, up)), z) > halfV)
      return "out of the frame";
    for (const RaycastHit& hit : Physics::raycastAll(from, dir, distance, kAllLayers, false))
      if (hit.gameObject && hit.gameObject.get() != &truck && !hit.gameObject->transform().isChildOf(truck.transform()))
        return "hidden by " + hit.gameObject->name + " at " + std::to_string(height) + " m";
  }
  return "";
}

// Draws the current frame as `name` when shots are asked for.
void shoot(TestWorld& world, const std::string& name) {
  const char* dir = shotsDir();
  if (!dir) return;
  if (!world.engine().module<RenderSystem>())
    if (auto rs = RenderSystem::create(RenderMode::Headless, 1280, 720)) world.engine().addModule(std::move(rs));
  world.step();
  Screenshot::save(std::filesystem::path(dir) / name);
}

struct Finish {
  content::TrackPath path;
  RaceWorld rw;
  GameManager* gm = nullptr;
  int level;
  explicit Finish(int level) : path(content::theme1Tracks()[static_cast<size_t>(level)]), level(level) {
    content::resetGameStatics();
    Settings::setInt("CurLevel", level);
    rw.load("1 to 10 levels");
    rw.world.step();
    gm = GameManager::instance.get();
    UISystem::tap("SkipIntroBtn");
  }
  ~Finish() {
    Input::setAxisOverride("Vertical", 0.0f);
    content::resetGameStatics();
  }
  bool raceOn() {
    return gm && rw.world.runUntil([] { return UIManager::instance->gamePlayPanel->activeSelf(); }, 20.0);
  }
  // The frame as the camera of `truck` draws it: checked, and drawn when shots are asked for.
  std::string look(const GameObject& truck, const std::string& name, bool besideIt = true) {
    shoot(rw.world, name);
    return blocked(truck, besideIt);
  }
};

}  // namespace

TEST(CameraShots, EveryFinishFramesTheWinnerAndThenTheOpponentFromClearGround) {
  for (int level = 0; level < 10; ++level) {
    for (bool won : {true, false}) {
      const std::string tag = "finish-" + std::to_string(level + 1) + (won ? "-won" : "-lost");
      SCOPED_TRACE(tag);
      Finish f(level);
      ASSERT_TRUE(f.raceOn());
      GameObject& player = *f.gm->player;
      if (won) {
        // Sent at speed along the road's left half, close to its wall, to the line a little ahead of
        // the opponent.
        const Vec3 origin = f.gm->levelsArr[static_cast<size_t>(level)]->transform().position();
        const float s = f.path.length() - 40.0f;
        player.transform().setPosition(origin + f.path.point(s, -3.5f) + Vec3(0, 0.8f, 0));
        player.transform().setRotation(lookRotation(f.path.forward(s)));
        if (auto* body = player.getComponent<Rigidbody>()) body->setVelocity(f.path.forward(s) * 15.0f);
        Input::setAxisOverride("Vertical", 1.0f);
      }
      // Lost: the player never drives off and the opponent wins.
      ASSERT_TRUE(f.rw.world.runUntil([] { return endpoint::isLevelComplete; }, 120.0));
      Input::setAxisOverride("Vertical", 0.0f);
      f.rw.world.step(3);
      EXPECT_EQ(f.look(player, tag + "-player.png"), "") << "the player's finish camera";
      f.rw.world.run(2.3);
      EXPECT_EQ(f.look(*f.gm->opponent, tag + "-opponent.png"), "") << "the opponent's finish camera";
      // As the truck rolls on the camera may come to stand over a wall, but it never loses the truck
      // for more than a moment.
      double hidden = 0, longest = 0;
      std::string why;
      f.rw.world.runUntil(
          [&] {
            const std::string now = blocked(*f.gm->opponent);
            hidden = now.empty() ? 0.0 : hidden + f.rw.world.frameStep();
            if (hidden > longest) longest = hidden, why = now;
            return false;
          },
          2.0);
      EXPECT_LE(longest, 0.5) << "the opponent's finish camera later: " << why;
      EXPECT_EQ(f.look(*f.gm->opponent, tag + "-opponent-later.png", false), "") << "the opponent's finish camera later";
    }
  }
}

TEST(CameraShots, EveryIntroIsDrawnFromClearGroundAndEachShotSeesItsTrucks) {
  for (int level = 0; level < 10; ++level) {
    SCOPED_TRACE("intro " + std::to_string(level + 1));
    content::resetGameStatics();
    RaceWorld rw;
    Settings::setInt("CurLevel", level);
    rw.load("1 to 10 levels");
    rw.world.step();
    GameManager* gm = GameManager::instance.get();
    ASSERT_TRUE(gm && gm->player && gm->opponent);
    auto* brain = findObjectOfType<CameraBrain>();
    Transform* over = gm->levelsArr[static_cast<size_t>(level)]->transform().find("Intro/IntroCam1");
    GameObject* overview = over ? &over->gameObject() : nullptr;
    ASSERT_TRUE(brain && overview);
    const VirtualCamera* shot = nullptr;
    double since = 0;
    int shots = 0;
    std::string firstInside;
    bool looked = true;
    const bool done = rw.world.runUntil(
        [&] {
          const bool over = overview->activeInHierarchy();
          const GameObject* drawn = over ? overview : GameObject::findWithTag("MainCamera");
          if (std::string why = inside(drawn->transform().position()); !why.empty() && firstInside.empty())
            firstInside = why + " at " + std::to_string(rw.world.engine().realtime()) + " s";
          const VirtualCamera* live = brain->activeVirtualCamera();
          if (live != shot) shot = live, since = 0, looked = false;
          since += rw.world.frameStep();
          // Settled into the shot, not blending and not under the overview: it must see its trucks.
          if (!looked && since > 0.6 && shot && !brain->isBlending() && !over) {
            looked = true;
            const std::string name = shot->gameObject().name;
            shoot(rw.world, "intro-" + std::to_string(level + 1) + "-" + std::to_string(++shots) + "-" + name + ".png");
            if (shot == gm->mainCamera->getComponent<VirtualCamera>()) return true;
            if (shot->follow) {
              const GameObject& truck = shot->follow->gameObject();
              EXPECT_EQ(blocked(truck), "") << name << " on " << truck.name;
            } else {
              EXPECT_EQ(blocked(*gm->player), "") << name << " on the player";
              EXPECT_EQ(blocked(*gm->opponent), "") << name << " on the opponent";
            }
          }
          return false;
        },
        40.0);
    EXPECT_TRUE(done) << "the intro never handed over to the race camera";
    EXPECT_EQ(firstInside, "");
    EXPECT_GE(shots, 3);
    content::resetGameStatics();
  }
}
