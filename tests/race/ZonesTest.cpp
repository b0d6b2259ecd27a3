// Track zones: mud with its spray and tyres, ramp and boundary strips, the ramp jump's slow motion,
// the landing detector and props that break.
#include <gtest/gtest.h>

#include "RaceKit.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "race/PlayerReferences.h"
#include "race/cameras/CinemachineShake.h"
#include "race/zones/BreakModelsActive.h"
#include "race/zones/GroundCollisionDetection.h"
#include "race/zones/MudBehaviour.h"
#include "race/zones/RampJump.h"

using namespace engine;
using racetest::RaceKit;

namespace {
// The two colours differ in red and green only. Halfway between them is (0.3, 0.2, 0.1), which the
// tyre tests expect at half progress.
const Vec4 kClean(0.1f, 0.1f, 0.1f, 1.0f);
const Vec4 kMuddy(0.5f, 0.3f, 0.1f, 1.0f);

// A level whose player truck carries the references the zones use, with a shaking main camera.
struct ZoneScene {
  RaceKit kit;
  GameManager* gm = nullptr;
  PlayerReferences* refs = nullptr;
  Rigidbody* body = nullptr;
  BoxCollider* truck = nullptr;
  LocalHaptics* haptics = nullptr;
  VirtualCamera* cam = nullptr;

  ZoneScene() {
    auto h = std::make_unique<LocalHaptics>();
    // The raw pointer is kept for counting pulses, because ownership moves to Services on the next
    // line.
    haptics = h.get();
    Services::setHaptics(std::move(h));
    auto s = kit.loadLevel({.levels = 1}, [](GameManager& gm) {
      gm.mainCamera->getComponent<VirtualCamera>()->noise = CameraNoise{};
      gm.mainCamera->addComponent<CinemachineShake>();
    });
    gm = s.gm;
    s.ui->controlBlocker = RaceKit::panel("controlBlocker", s.ui->gameObject());
    kit.world.step();
    GameObject& p = *gm->player;
    refs = p.addComponent<PlayerReferences>();
    // The component joins a level that is already running, so its wake is called by hand to
    // publish it. The effects, materials and tyres assigned below are still picked up by the
    // zones.
    refs->onWake();
    auto fx = [&p](const char* name) {
      GameObject& o = content::node(name, p);
      // The effects start switched off, so finding one active later means that a zone turned it
      // on.
      o.setActive(false);
      return Ref<GameObject>(o);
    };
    refs->mudForwardFx = fx("MudForwardFx");
    refs->mudReverseFx = fx("MudReverseFx");
    refs->jumpLandingFx = fx("JumpLandingFx");
    refs->normalMat = std::make_shared<Material>(ShaderKind::Lit, kClean);
    refs->dirtyMat = std::make_shared<Material>(ShaderKind::Lit, kMuddy);
    for (int i = 0; i < 2; ++i) {
      // Both tyres start with the same shared material. Recolouring it in place would change every
      // user of it, which the tyre test guards against.
      auto* r = content::node("Tyre", p).addComponent<MeshRenderer>(Mesh::box(Vec3(1.0f)), refs->normalMat);
      refs->mudTires.emplace_back(r);
    }
    body = gm->playerControl->rigidbody();
    truck = p.getComponent<BoxCollider>();
    cam = gm->mainCamera->getComponent<VirtualCamera>();
    // The shake starts from zero, so any gain read later comes from the event under test.
    cam->noise->amplitudeGain = 0;
  }

  // Sets the truck's forward speed (it faces +z) with the body held where it is.
  void drive(float speed) {
    // A kinematic body is not driven by its velocity, so it is released before the speed is set.
    // With the rotation reset, world z is also the truck's forward axis.
    body->setKinematic(false);
    gm->player->transform().setRotation(kIdentity);
    body->setVelocity({0, 0, speed});
  }
  Vec4 tyreColour() const { return refs->mudTires[0]->material()->color(); }
  static Collider& stray() { return *content::node("Stray").addComponent<BoxCollider>(); }
  template <class T>
  static T& zone(const char* name = "Zone") {
    return *content::node(name).addComponent<T>();
  }
};

// Clean and muddy are about 0.45 apart, so a tolerance of 0.02 allows an error of between 4 and 5
// percent of the way between them.
bool near(Vec4 a, Vec4 b, float eps = 0.02f) { return glm::length(a - b) < eps; }
}  // namespace

TEST(Zones, MudDragsAndSpraysWithTheSpeedAndLeavingIt) {
  ZoneScene s;
  auto& mud = ZoneScene::zone<MudBehaviour>();
  mud.onTriggerEnter(ZoneScene::stray());
  EXPECT_FALSE(mud.dirtyTires);

  s.drive(0.0f);  // mud drags at any speed
  mud.onTriggerEnter(*s.truck);
  EXPECT_EQ(s.body->drag(), 2.0f);
  EXPECT_EQ(s.body->angularDrag(), 1.0f);
  EXPECT_TRUE(mud.dirtyTires);
  EXPECT_FALSE(mud.cleanTires);

  struct Case {
    float speed;
    bool forward, reverse;
  } cases[] = {{5, true, false}, {1, false, false}, {-3, false, true}, {-1, false, false}, {8, true, false}};
  for (const auto& c : cases) {
    s.drive(c.speed);
    mud.onTriggerStay(*s.truck);
    EXPECT_EQ(s.refs->mudForwardFx->activeSelf(), c.forward) << c.speed;
    EXPECT_EQ(s.refs->mudReverseFx->activeSelf(), c.reverse) << c.speed;
  }

  // Leaving sets a fixed drag of 0 and angular drag of 5 and stops the spray. It also turns the
  // tyres from getting dirty to getting clean.
  mud.onTriggerExit(*s.truck);
  EXPECT_EQ(s.body->drag(), 0.0f);
  EXPECT_EQ(s.body->angularDrag(), 5.0f);
  EXPECT_FALSE(s.refs->mudForwardFx->activeSelf());
  EXPECT_FALSE(mud.dirtyTires);
  EXPECT_TRUE(mud.cleanTires);
}

TEST(Zones, TyresTurnMuddyOverTwoSecondsAndCleanOverThreeKeepingHalfwayProgress) {
  ZoneScene s;
  auto& mud = ZoneScene::zone<MudBehaviour>();
  s.drive(3.0f);
  mud.onTriggerEnter(*s.truck);
  s.kit.world.run(1.0);
  // One second of the two needed, so the progress is a half.
  EXPECT_NEAR(mud.dirtyProgress(), 0.5f, 0.03f);
  EXPECT_TRUE(near(s.tyreColour(), (kClean + kMuddy) * 0.5f));
  EXPECT_EQ(s.refs->mudTires.size(), mud.truckMudTires.size());  // taken from the truck

  // Leaving halfway: the cleaning starts from fully muddy, and the dirtying keeps its progress.
  mud.onTriggerExit(*s.truck);
  s.kit.world.step();
  EXPECT_TRUE(near(s.tyreColour(), kMuddy));
  // With the step before it this makes about 1.5 s of the 3 s of cleaning, hence halfway again.
  // The next 1.6 s take it past the end, and the flag drops.
  s.kit.world.run(1.5);
  EXPECT_TRUE(near(s.tyreColour(), (kClean + kMuddy) * 0.5f));
  s.kit.world.run(1.6);
  EXPECT_FALSE(mud.cleanTires);
  EXPECT_TRUE(near(s.tyreColour(), kClean));
  // Each tyre has its own material; the truck's clean material is untouched.
  EXPECT_NE(s.refs->mudTires[0]->material(), s.refs->normalMat);
  EXPECT_EQ(s.refs->normalMat->color(), kClean);

  mud.onTriggerEnter(*s.truck);
  // The dirtying still has 0.5 of its progress, so the remaining second is enough where a fresh
  // start would need two.
  s.kit.world.run(1.05);
  EXPECT_FALSE(mud.dirtyTires);  // the half left from the first visit
  EXPECT_TRUE(near(s.tyreColour(), kMuddy));
}

TEST(Zones, MudTakesTheNewTrucksTyresAfterAReset) {
  ZoneScene s;
  auto& mud = ZoneScene::zone<MudBehaviour>();
  mud.onTriggerEnter(*s.truck);
  s.kit.world.step();
  ASSERT_FALSE(mud.truckMudTires.empty());
  // The old truck goes; the new one publishes its own references.
  GameObject& fresh = content::node("NewTruck");
  auto* refs = fresh.addComponent<PlayerReferences>();
  refs->normalMat = s.refs->normalMat;
  refs->dirtyMat = s.refs->dirtyMat;
  refs->mudTires.emplace_back(content::node("Tyre", fresh).addComponent<MeshRenderer>(Mesh::box(Vec3(1.0f)), refs->normalMat));
  // Called after the fields are filled and before the old truck is destroyed, so complete
  // references are already published when the old ones go.
  refs->onWake();
  destroyImmediate(s.gm->player.get());
  s.kit.world.run(2.1);
  // The new truck has one tyre and the old one two, so a size of 1 shows that the list was taken
  // again and not kept.
  ASSERT_EQ(mud.truckMudTires.size(), 1u);
  EXPECT_TRUE(near(refs->mudTires[0]->material()->color(), kMuddy));
}

TEST(Zones, RampAndBoundaryStripsSteadyOnlyAFastForwardTruck) {
  using Kind = MudBehaviour::BehaviourType;
  struct Case {
    Kind kind;
    float speed;
    float drag;  // -1: unchanged
  } cases[] = {{Kind::Ramp, 12, 0.3f}, {Kind::Ramp, 10, -1}, {Kind::Ramp, -15, -1},
               {Kind::Boundary, 10.5f, 0.5f}, {Kind::Boundary, 10, -1}, {Kind::Boundary, -20, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " at " + std::to_string(c.speed));
    ZoneScene s;
    auto& strip = ZoneScene::zone<MudBehaviour>();
    strip.behaviour = c.kind;
    // Unusual starting values make an untouched body easy to recognise. They also show that
    // leaving writes the fixed 0 and 5 and does not restore what was there before.
    s.body->setDrag(0.1f);
    s.body->setAngularDrag(0.7f);
    s.drive(c.speed);
    strip.onTriggerEnter(*s.truck);
    EXPECT_EQ(s.body->drag(), c.drag < 0 ? 0.1f : c.drag);
    EXPECT_EQ(s.body->angularDrag(), c.drag < 0 ? 0.7f : 50.0f);
    EXPECT_FALSE(strip.dirtyTires);
    strip.onTriggerExit(*s.truck);  // leaving always lets go
    EXPECT_EQ(s.body->drag(), 0.0f);
    EXPECT_EQ(s.body->angularDrag(), 5.0f);
    EXPECT_FALSE(strip.cleanTires);
  }
}

TEST(Zones, RampJumpBlocksControlsSlowsDeepAndEasesBackInRealTime) {
  ZoneScene s;
  LogCapture log;
  auto& ramp = ZoneScene::zone<RampJump>("Ramp");
  // This ramp is never entered. It is here to show that its easing stays in step with that of the
  // ramp which was jumped.
  auto& other = ZoneScene::zone<RampJump>("OtherRamp");
  GameObject& blocker = *UIManager::instance->controlBlocker;
  GameObject& jumpCam = *s.gm->jumpCamera;
  ramp.onTriggerEnter(ZoneScene::stray());
  EXPECT_FALSE(RampJump::isAirborne);

  ramp.onTriggerEnter(*s.truck);
  EXPECT_TRUE(RampJump::isAirborne);
  EXPECT_TRUE(blocker.activeSelf());
  // The jump camera and the slow motion start about half a second after the ramp is entered,
  // between the checks at 0.45 s and 0.55 s.
  s.kit.world.run(0.45);
  EXPECT_FALSE(jumpCam.activeSelf());
  s.kit.world.run(0.1);
  EXPECT_TRUE(jumpCam.activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.01f);
  auto& e = s.kit.world.engine();
  const double slow = e.realtime();
  ASSERT_TRUE(s.kit.world.runUntil([] { return RampJump::changeToMainCamNow; }, 2.0));
  // The time is read up to 0.05 s after the slow motion began, so the measured second can come out
  // a little short. In game time at 0.01 the same wait would last a hundred times longer.
  EXPECT_NEAR(e.realtime() - slow, 1.0, 0.06);  // real seconds
  // Half way through the easing, about half speed; every ramp eases from the same start.
  const double easing = e.realtime();
  s.kit.world.run(1.5);
  EXPECT_NEAR(Time::timeScale(), 0.5f, 0.05f);
  EXPECT_NEAR(other.easing(), ramp.easing(), 1e-4f);
  ASSERT_TRUE(s.kit.world.runUntil([] { return !RampJump::changeToMainCamNow; }, 2.0));
  EXPECT_NEAR(e.realtime() - easing, 3.0, 0.05);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(jumpCam.activeSelf());
  EXPECT_EQ(log.count("Han wai tenu ty nae masla"), 1);  // one ramp ends the jump
  EXPECT_TRUE(blocker.activeSelf());
  // The controls stay blocked for about 2 s after normal speed is back, so the blocker is checked
  // at 1.9 s and at 2.1 s.
  s.kit.world.run(1.9);
  EXPECT_TRUE(blocker.activeSelf());
  s.kit.world.run(0.2);
  EXPECT_FALSE(blocker.activeSelf());

  // A second jump eases back over the whole duration again.
  ramp.onTriggerEnter(*s.truck);
  s.kit.world.runUntil([] { return RampJump::changeToMainCamNow; }, 5.0);
  // At 2.8 s of the 3 s the easing must still be running. Progress left over from the first jump
  // would have ended it early.
  s.kit.world.run(2.8);
  EXPECT_TRUE(RampJump::changeToMainCamNow);
  EXPECT_LT(Time::timeScale(), 1.0f);
  s.kit.world.run(0.3);
  EXPECT_FALSE(RampJump::changeToMainCamNow);
}

TEST(Zones, APauseDuringTheEasingHoldsUntilTheRaceResumes) {
  ZoneScene s;
  auto& ramp = ZoneScene::zone<RampJump>("Ramp");
  ramp.onTriggerEnter(*s.truck);
  s.kit.world.runUntil([] { return RampJump::changeToMainCamNow; }, 5.0);
  s.kit.world.run(1.0);
  s.gm->PauseGame();
  // One second of the easing has passed and two remain. The pause lasts longer than that, so an
  // easing that ignored it would finish here and lift the time scale from 0.
  s.kit.world.run(3.0);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(RampJump::changeToMainCamNow);
  s.gm->ResumeGame();
  // Enough for the two seconds that were left, but not for a whole new easing of three.
  s.kit.world.run(2.5);
  EXPECT_FALSE(RampJump::changeToMainCamNow);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(Zones, LandingOnSandPulsesAndShakesByTheDownwardSpeed) {
  struct Case {
    float down, roll;
    bool airborne;
    int light, medium;
    float shake;
    bool landingFx;
  } cases[] = {{3.0f, 0, true, 0, 0, 0, false},  {4.0f, 90, true, 1, 0, 4, false}, {5.0f, 0, false, 0, 1, 6, false},
               {7.0f, 90, true, 0, 1, 6, true}, {-8.0f, 0, true, 0, 1, 6, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.down);
    ZoneScene s;
    LogCapture log;
    auto* detector = s.gm->player->addComponent<GroundCollisionDetection>();
    detector->rb = Ref<Rigidbody>(s.body);
    GameObject& sand = content::node("Sand");
    sand.tag = "Sand";
    auto* sandCollider = sand.addComponent<BoxCollider>();
    // The flag is static, so it is set for each case and does not carry over from the one before.
    RampJump::isAirborne = c.airborne;
    // Rolled on its side, the truck's own up is world x: the speed is taken in the truck's axes.
    s.body->setKinematic(false);
    s.gm->player->transform().setRotation(euler(0, 0, c.roll));
    // At a roll of 90 degrees the truck's up is (-1, 0, 0), so a down speed of 7 becomes the
    // velocity (7, 0, 9). Its world y is 0, so reading the speed in world axes would find no
    // landing. The 9 along z is forward speed and must not count.
    s.body->setVelocity(s.gm->player->transform().up() * -c.down + Vec3(0, 0, 9));
    detector->onTriggerEnter(ZoneScene::stray());
    EXPECT_FALSE(log.contains("Down Speed"));
    detector->onTriggerEnter(*sandCollider);
    EXPECT_TRUE(log.contains("Down Speed For Shake :::::::::::::::::: "));
    EXPECT_EQ(s.haptics->count(HapticImpact::Light), c.light);
    EXPECT_EQ(s.haptics->count(HapticImpact::Medium), c.medium);
    EXPECT_EQ(s.cam->noise->amplitudeGain, c.shake);
    EXPECT_EQ(s.refs->jumpLandingFx->activeSelf(), c.landingFx);
    // Only a landing with a medium pulse ends the airborne state. After a light one, or none, the
    // truck still counts as airborne.
    EXPECT_EQ(RampJump::isAirborne, c.airborne && c.medium == 0);
  }
}

TEST(Zones, APropBreaksOnceForThePlayerAndGoesThreeSecondsLater) {
  ZoneScene s;
  GameObject& prop = content::node("Crate", nullptr, {0, 0, 30});
  prop.tag = "Destructible";
  auto* collider = prop.addComponent<BoxCollider>();
  auto* breaker = prop.addComponent<BreakModelsActive>();
  GameObject& intact = content::node("Intact", prop);
  GameObject& piece = content::node("Piece", prop);
  piece.setActive(false);
  breaker->modelActive = {Ref<GameObject>(piece)};
  breaker->modelDisable = {Ref<GameObject>(intact)};
  // The prop is destroyed during the test, after which the plain reference is dangling, so its end
  // is checked through this Ref.
  Ref<GameObject> propRef(prop);

  Collision byStray;
  byStray.gameObject = Ref<GameObject>(content::node("Stray"));
  breaker->onCollisionEnter(byStray);
  EXPECT_EQ(prop.tag, "Destructible");

  Collision byPlayer;
  byPlayer.gameObject = s.gm->player;
  breaker->onCollisionEnter(byPlayer);
  // Changing the tag and disabling the collider marks the prop as broken at once, although the
  // object itself remains for another three seconds.
  EXPECT_EQ(prop.tag, "Untagged");
  EXPECT_FALSE(collider->enabled());
  EXPECT_TRUE(piece.activeSelf());
  EXPECT_FALSE(intact.activeSelf());
  EXPECT_EQ(s.cam->noise->amplitudeGain, 2.0f);
  // The piece is switched off by hand, so a second break would show itself by switching it on
  // again.
  piece.setActive(false);
  breaker->onCollisionEnter(byPlayer);  // broken already
  EXPECT_FALSE(piece.activeSelf());
  // The prop is still there 2.9 s after the hit and gone by 3.1 s. The second collision in between
  // does not restart the delay.
  s.kit.world.run(2.9);
  EXPECT_TRUE(propRef);
  s.kit.world.run(0.2);
  EXPECT_FALSE(propRef);
}
