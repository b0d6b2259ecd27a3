// The first theme's zones, pickups and cameras on the real levels: each seen to act as the player's
// truck meets it, and every track placing them.
#include <gtest/gtest.h>

#include <cmath>

#include "RaceFixture.h"
#include "content/tracks/Theme1Tracks.h"
#include "content/tracks/TrackPath.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "race/GameManager.h"
#include "race/PlayerReferences.h"
#include "race/cameras/ActionCamsTrigger.h"
#include "race/cameras/SlowMotionCamera.h"
#include "race/intro/MatrixBlender.h"
#include "race/intro/PerspectiveSwitcher.h"
#include "race/intro/StartCutsceneManager.h"
#include "race/pickups/FireWorksTrigger.h"
#include "race/pickups/fireworskhandler.h"
#include "race/zones/BreakModelsActive.h"
#include "race/zones/MudBehaviour.h"
#include "race/zones/RampJump.h"

using namespace engine;

namespace {
// The levels stand in a row along x at this spacing, while a TrackPath gives points without that
// shift, so level index 4 lies at x = 4 * 563 = 2252.
constexpr float kLevelSpacing = 563.0f;

// A level of the theme scene, its race started, with the player's truck placed on its track.
struct Level {
  RaceWorld rw;
  int index;
  GameManager* gm = nullptr;
  content::TrackPath path;

  // CurLevel has to be stored before the load, because the scene picks its live level from it, and
  // gm is read only after the world has stepped. With `start` false the race is not begun, which
  // leaves the intro to play or the placement to be looked at.
  explicit Level(int i, bool start = true) : index(i), path(content::theme1Tracks()[static_cast<size_t>(i)]) {
    Settings::setInt("CurLevel", i);
    rw.load("1 to 10 levels");
    rw.world.step(2);
    gm = GameManager::instance.get();
    if (start) gm->EndCountdownFun();
  }
  const content::TrackRecipe& recipe() const { return content::theme1Tracks()[static_cast<size_t>(index)]; }
  Vec3 at(float s, float lateral = 0.0f) const {
    return Vec3(static_cast<float>(index) * kLevelSpacing, 0, 0) + path.point(s, lateral);
  }
  GameObject& level() const { return *gm->levelsArr[static_cast<size_t>(index)]; }
  // The player's truck at s, heading down the track at `speed`, throttle held.
  void drive(float s, float lateral, float speed, float steerTowards = 0.0f) {
    Transform& t = gm->player->transform();
    Vec3 fwd = path.forward(s);
    // Adding a share of the right vector before normalising turns the heading: -0.5 points it
    // atan(0.5), about 27 degrees, to the left, and the whole of `speed` then goes along that
    // slanted line.
    if (steerTowards != 0.0f) fwd = glm::normalize(fwd + path.right(s) * steerTowards);
    t.setPosition(at(s, lateral) + Vec3(0, 0.3f, 0));
    t.setRotation(lookRotation(fwd));
    Rigidbody* body = gm->playerControl->rigidbody();
    // Placing the transform does not choose the body's motion, so both velocities are set too: the
    // truck leaves at the wanted speed, with no spin kept from where it stood before.
    body->setVelocity(fwd * speed);
    body->setAngularVelocity(Vec3(0.0f));
    Input::setAxisOverride("Vertical", 1.0f);
  }
  template <class T>
  std::vector<T*> inLevel() const {
    std::vector<T*> out;
    // The search is not limited to one level, so whatever does not hang under this level's root is
    // dropped. The result may be empty, and a test that takes front() relies on the level having
    // at least one.
    for (T* c : findObjectsOfType<T>())
      if (c->transform().isChildOf(level().transform())) out.push_back(c);
    return out;
  }
  // The override is set through a static call, not on this world, so it is put back to zero here;
  // otherwise the held throttle could reach the next test.
  ~Level() { Input::setAxisOverride("Vertical", 0.0f); }
};

// The shake of the main camera, read as its noise amplitude: zero while nothing disturbs it, about
// 6 after a hit on a wall.
float noise(const GameManager& gm) { return gm.mainCamera->getComponent<VirtualCamera>()->noise->amplitudeGain; }
}  // namespace

TEST(Theme1Zones, EveryTrackPlacesMudRampJumpsLandingsBoundariesPropsAndCameraMoments) {
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    Level l(i, false);
    int mud = 0, strips = 0;
    // MudBehaviour serves other kinds of zone as well, so only those set to Mud add one to the
    // count.
    for (auto* m : l.inLevel<MudBehaviour>()) mud += m->behaviour == MudBehaviour::BehaviourType::Mud;
    for (auto* c : l.inLevel<BoxCollider>()) strips += c->isTrigger() && c->gameObject().compareTag("Boundary");
    EXPECT_GE(mud, 1);
    EXPECT_EQ(l.inLevel<RampJump>().size(), l.recipe().ramps.size());
    EXPECT_GT(strips, 20);
    EXPECT_GE(l.inLevel<BreakModelsActive>().size(), 3u);
    // The two kinds are added together, so a track may have two of one and none of the other.
    EXPECT_GE(l.inLevel<SlowMotionCamera>().size() + l.inLevel<ActionCamsTrigger>().size(), 2u);
    // Each ramp lands on sand.
    for (const auto& ramp : l.recipe().ramps) {
      bool sand = false;
      // The sand has to begin past the lip and less than 10 m beyond it: for a ramp at 100, a
      // patch from 104 counts, one from 100 or 110 does not.
      for (const auto& p : l.recipe().patches)
        sand |= p.surface == content::Surface::Sand && p.from > ramp.at && p.from < ramp.at + 10.0f;
      EXPECT_TRUE(sand) << "ramp at " << ramp.at;
    }
    // The projection blend is on a camera that goes live after the first, so it plays.
    auto* cut = l.inLevel<StartCutsceneManager>().front();
    EXPECT_FALSE(cut->cameras[0]->getComponent<PerspectiveSwitcher>());
    EXPECT_TRUE(cut->cameras[1]->getComponent<PerspectiveSwitcher>());
  }
}

TEST(Theme1Zones, TheIntroBlendsItsOverviewFromOrthographicToPerspective) {
  Level l(1, false);
  auto* cut = l.inLevel<StartCutsceneManager>().front();
  GameObject& over = *cut->cameras[1];
  ASSERT_TRUE(l.rw.world.runUntil([&] { return over.activeSelf(); }, 10.0));
  // The camera has only just gone live; these steps let its switcher begin the blend before
  // blendNow is read.
  l.rw.world.step(2);
  auto* cam = over.getComponent<Camera>();
  auto* switcher = over.getComponent<PerspectiveSwitcher>();
  EXPECT_TRUE(PerspectiveSwitcher::blendNow);
  const float orthoW = switcher->orthoMatrix()[3][3];  // 1 for an orthographic projection, 0 for a perspective
  l.rw.world.run(1.0);
  // A second in, the value must lie clear of both ends, between 0.1 and 0.8 when it started from
  // 1. A cut straight to either projection would fail here.
  const float halfway = cam->projectionMatrix()[3][3];
  EXPECT_LT(halfway, orthoW - 0.2f);
  EXPECT_GT(halfway, 0.1f);
  l.rw.world.run(1.2);
  EXPECT_NEAR(cam->projectionMatrix()[3][3], 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(cam->nearClipPlane, switcher->nearPerspective);
}

TEST(Theme1Zones, ARocketFireworkSetOffByTheTruckShowsItsParticles) {
  Level l(0);
  fireworskhandler* handler = l.inLevel<fireworskhandler>().front();
  GameObject& rocket = *handler->theFireworks;
  auto* particles = rocket.getComponent<ParticleSystem>();
  ASSERT_NE(particles, nullptr) << "the launch plays the firework object's own particles";
  const Vec3 trigger = handler->transform().position();
  // Called at zero speed only for the heading, the cleared spin and the held throttle; the
  // position and velocity it sets are replaced just below.
  l.drive(0.0f, 0.0f, 0.0f);
  l.gm->player->transform().setPosition(trigger - l.path.forward(0) * 4.0f);
  // Aimed from where the truck now stands at the trigger itself, so a difference in height or side
  // does not make it miss. At 10 m/s the 4 m take about 0.4 s.
  l.gm->playerControl->rigidbody()->setVelocity(glm::normalize(trigger - l.gm->player->transform().position()) * 10.0f);
  ASSERT_TRUE(l.rw.world.runUntil([&] { return particles->isPlaying(); }, 3.0));
  l.rw.world.run(0.3);
  EXPECT_GT(particles->particleCount(), 30);
  // The sparks go up to a few metres over the road and come down again, in a chasing camera's view.
  float highest = 0.0f;
  for (const auto& p : particles->particles()) highest = std::max(highest, p.position.y - trigger.y);
  EXPECT_LT(highest, 14.0f);
}

TEST(Theme1Zones, BurstFireworksGoOffAheadOfTheTruck) {
  Level l(0);
  FireWorksTrigger* fw = l.inLevel<FireWorksTrigger>().front();
  const Vec3 trigger = fw->transform().position();
  const Vec3 place = fw->FirePos[0]->transform().position();
  const Vec3 fwd = l.path.forward(0);
  // The dot product measures the distance along the road only, so a firework set far to the side
  // would not pass as being ahead.
  EXPECT_GT(glm::dot(place - trigger, fwd), 15.0f) << "set off well before the truck reaches them";
  l.gm->player->transform().setPosition(trigger - fwd * 3.0f);
  l.gm->playerControl->rigidbody()->setVelocity(fwd * 10.0f);
  int alive = 0;
  ASSERT_TRUE(l.rw.world.runUntil(
      [&] {
        // Started again on every check, since the count is of particles alive at that moment;
        // adding up over frames would reach 50 with far fewer.
        alive = 0;
        for (auto* p : findObjectsOfType<ParticleSystem>())
          if (glm::distance(p->transform().position(), place) < 6.0f) alive += p->particleCount();
        return alive > 50;
      },
      3.0));
}

TEST(Theme1Zones, RunningIntoAWallShakesTheCamera) {
  Level l(1);
  l.rw.world.run(0.5);
  // Still before the hit, so any noise seen later comes from the wall.
  ASSERT_EQ(noise(*l.gm), 0.0f);
  // Up the first straight, angled at the left wall.
  l.drive(30.0f, -3.0f, 12.0f, -0.5f);
  // The slanted 12 m/s carries the truck sideways at about 5.4 m/s, which brings it to the wall
  // well within the limit. The wait ends on the first shaking step, so the amplitude below is read
  // at the start of the shake.
  ASSERT_TRUE(l.rw.world.runUntil([&] { return noise(*l.gm) > 0.0f; }, 2.0));
  EXPECT_NEAR(noise(*l.gm), 6.0f, 0.5f);
}

TEST(Theme1Zones, TakingARampRunsTheJumpInDeepSlowMotionAndTheLandingOnSandShakesAndShowsItsEffect) {
  Level l(4);  // a valley of ramps
  const auto& ramp = l.recipe().ramps.front();
  // `at` is the lip and `at - length` the foot, so this leaves a run-up of 12 m on the flat, about
  // 0.7 s at 17 m/s.
  l.drive(ramp.at - ramp.length - 12.0f, ramp.lateral, 17.0f);
  ASSERT_TRUE(l.rw.world.runUntil([] { return RampJump::isAirborne; }, 3.0));
  EXPECT_EQ(l.gm->playerControl->rigidbody()->angularDrag(), 50.0f) << "a fast truck is held straight up the ramp";
  ASSERT_TRUE(l.rw.world.runUntil([] { return Time::timeScale() < 0.02f; }, 1.0));
  EXPECT_TRUE(l.gm->jumpCamera->activeSelf());
  auto* brain = findObjectOfType<CameraBrain>();
  // The brain needs a few steps to take up the camera that was just switched on.
  l.rw.world.step(3);
  EXPECT_EQ(brain->activeVirtualCamera(), l.gm->jumpCamera->getComponent<VirtualCamera>());
  EXPECT_FALSE(brain->isBlending()) << "the jump camera cuts in";
  GameObject& landing = *PlayerReferences::instance->jumpLandingFx;
  bool landed = false;
  ASSERT_TRUE(l.rw.world.runUntil(
      [&] {
        // Remembered once seen, because the effect may be off again by the time the camera and the
        // clock are back to normal.
        landed = landed || landing.activeSelf();
        return !RampJump::changeToMainCamNow && Time::timeScale() == 1.0f;
      },
      8.0));
  EXPECT_TRUE(landed) << "a heavy landing on the sand after the ramp";
  EXPECT_FALSE(RampJump::isAirborne);
  EXPECT_FALSE(l.gm->jumpCamera->activeSelf());
}

TEST(Theme1Zones, APropHitByThePlayerBreaksAndGoes) {
  Level l(0);
  BreakModelsActive* prop = l.inLevel<BreakModelsActive>().front();
  // The prop is destroyed before the test ends. The Ref can still be asked whether its object
  // exists, while `prop` must not be used after the last wait.
  Ref<GameObject> propRef(prop->gameObject());
  const Vec3 at = prop->transform().position();
  const Vec3 fwd = prop->transform().forward();  // props stand turned down the track
  l.gm->player->transform().setPosition(at - fwd * 8.0f + Vec3(0, 0.3f, 0));
  l.gm->player->transform().setRotation(lookRotation(fwd));
  l.gm->playerControl->rigidbody()->setVelocity(fwd * 12.0f);
  // The tag changes when the prop breaks, so it marks the moment at which the two models must have
  // changed places.
  ASSERT_TRUE(l.rw.world.runUntil([&] { return propRef->tag == "Untagged"; }, 2.0));
  EXPECT_TRUE(prop->modelActive[0]->activeSelf());
  EXPECT_FALSE(prop->modelDisable[0]->activeSelf());
  EXPECT_GT(l.gm->playerControl->signedSpeed(), 8.0f) << "the truck ploughs through it";
  l.rw.world.run(3.1);
  EXPECT_FALSE(propRef);
}

TEST(Theme1Zones, MudDragsTheTruckSpraysAndDirtiesItsTyresWhichCleanAfter) {
  Level l(5);  // the mud flats
  const auto& mud = l.recipe().patches.front();
  // The test leans on the recipe's first patch being mud; a reordered recipe stops here and not in
  // a puzzling failure further on.
  ASSERT_EQ(mud.surface, content::Surface::Mud);
  l.drive(mud.from - 6.0f, 0.0f, 10.0f);
  Rigidbody& body = *l.gm->playerControl->rigidbody();
  // The body's drag tells where the truck is: 2 in the mud, 0 again once it is out.
  ASSERT_TRUE(l.rw.world.runUntil([&] { return body.drag() == 2.0f; }, 2.0));
  l.rw.world.run(0.3);
  EXPECT_TRUE(PlayerReferences::instance->mudForwardFx->activeSelf());
  PlayerReferences& refs = *PlayerReferences::instance;
  const Vec4 clean = refs.normalMat->color(), muddy = refs.dirtyMat->color();
  ASSERT_TRUE(l.rw.world.runUntil([&] { return body.drag() == 0.0f; }, 8.0)) << "out of the mud";
  // Checked as the truck leaves, before the tyres have had time to clean. The colour must have
  // gone over half the way to muddy: if the two colours lie 0.6 apart, more than 0.3 from clean.
  EXPECT_GT(glm::distance(refs.mudTires[0]->material()->color(), clean), glm::distance(muddy, clean) * 0.5f);
  EXPECT_FALSE(refs.mudForwardFx->activeSelf());
  l.rw.world.run(3.2);
  EXPECT_LT(glm::distance(refs.mudTires[0]->material()->color(), clean), 0.02f);
}
