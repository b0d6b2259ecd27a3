// The intro hand-over: the dispatcher that holds the opponent and releases the live hinge truck, and
// the race start that takes the intro truck away and switches the race manager on.
#include <gtest/gtest.h>

#include "RaceKit.h"
#include "content/templates/MonsterTruck.h"
#include "engine/physics/Rigidbody.h"
#include "race/intro/RaceStartManager.h"
#include "race/intro/TruckDispatcher.h"
#include "race/truck/MonsterTruckController.h"

using namespace engine;
using racetest::RaceKit;

namespace {
Ref<GameObject> part(const char* name, bool on, GameObject* parent = nullptr) {
  GameObject& o = parent ? content::node(name, *parent) : content::node(name);
  o.setActive(on);
  return Ref<GameObject>(o);
}

// A dispatcher with its cameras and panels in their state before the hand-over. The live truck
// waits under a carrier, inactive, with its controller disabled and its body kinematic, so that
// the release has each of these to undo. Without a race manager the world is loaded empty.
struct Dispatch {
  RaceKit kit;
  GameManager* gm = nullptr;
  TruckDispatcher* d = nullptr;
  GameObject* slot = nullptr;

  explicit Dispatch(bool raceManager = true) {
    // The truck's template has to be registered before it is instantiated below.
    content::trucks::registerMonsterTruck();
    if (raceManager) {
      gm = kit.loadLevel({.levels = 1}).gm;
    } else {
      kit.world.load([] {});
    }
    kit.world.step();
    GameObject& zone = content::node("Dispatch");
    d = zone.addComponent<TruckDispatcher>();
    slot = &content::node("Carrier", nullptr, {20, 3, 0}, euler(0, 90, 0));
    GameObject* truck = instantiate(content::trucks::monsterTruck(), {20, 3, 0}, euler(0, 90, 0), &slot->transform());
    truck->getComponent<MonsterTruckController>()->setEnabled(false);
    truck->getComponent<Rigidbody>()->setKinematic(true);
    truck->setActive(false);
    d->playerTruck = Ref<GameObject>(*truck);
    d->playerDummy = part("Dummy", true);
    d->cutSceneCam = part("CutsceneCam", true);
    d->playerFollowCutsceneCam = part("FollowCam", false);
    d->gameplayCanvas = part("Canvas", false);
    d->truckRampModel = part("Ramp", false);
  }
  Collider& opponent() { return *gm->opponent->getComponent<BoxCollider>(); }
};
}  // namespace

// The sequence has three stages after the opponent arrives: the ramp at 0.5 s, the follow camera
// in place of the cutscene one at 1.5 s, and the live truck in place of the dummy at 2.5 s. The
// runs below stop shortly before and after each, at 0.45 and 0.55, 1.45 and 1.55, 2.4 and 2.6.
TEST(HandOver, DispatcherHoldsTheOpponentAndReleasesTheLiveTruckInItsPlace) {
  Dispatch s;
  LogCapture log;
  GameObject& stray = content::node("Stray");
  s.d->onTriggerEnter(*stray.addComponent<BoxCollider>());
  s.d->onTriggerEnter(*s.gm->player->getComponent<BoxCollider>());
  // Longer than the whole sequence, so a stage started by the stray or the player would have shown
  // by now.
  s.kit.world.run(3.0);
  EXPECT_FALSE(s.d->truckRampModel->activeSelf()) << "only the opponent sets it off";

  // Set moving with its engine on, so that the hold has both to stop.
  s.gm->opponentControl->rigidbody()->setKinematic(false);
  s.gm->opponentControl->startEngine();
  s.d->onTriggerEnter(s.opponent());
  EXPECT_TRUE(s.gm->opponentControl->rigidbody()->isKinematic());
  EXPECT_FALSE(s.gm->opponentControl->isEngineRunning());
  EXPECT_TRUE(log.contains("Player Reached " + s.gm->opponent->name));

  GameObject& truck = *s.d->playerTruck;
  // Taken by value before the release, to compare with the place the truck has once it is off its
  // carrier.
  const Vec3 pose = truck.transform().position();
  s.kit.world.run(0.45);
  EXPECT_FALSE(s.d->truckRampModel->activeSelf());
  s.kit.world.run(0.1);
  EXPECT_TRUE(s.d->truckRampModel->activeSelf());
  s.kit.world.run(0.9);
  EXPECT_FALSE(s.d->playerFollowCutsceneCam->activeSelf());
  s.kit.world.run(0.1);
  EXPECT_TRUE(s.d->playerFollowCutsceneCam->activeSelf());
  EXPECT_FALSE(s.d->cutSceneCam->activeSelf());
  s.kit.world.run(0.85);
  EXPECT_FALSE(truck.activeSelf());
  EXPECT_TRUE(s.d->playerDummy->activeSelf());
  s.kit.world.run(0.2);
  EXPECT_TRUE(s.d->gameplayCanvas->activeSelf());
  EXPECT_FALSE(s.d->playerDummy->activeSelf());
  EXPECT_TRUE(truck.activeSelf());
  EXPECT_EQ(truck.transform().parent(), nullptr);
  // The truck is detached without jumping. The small allowance is for what its body moves in the
  // few steps since it went live.
  EXPECT_LT(glm::distance(truck.transform().position(), pose), 0.05f) << "it keeps its place in the world";
  EXPECT_TRUE(truck.getComponent<MonsterTruckController>()->enabled());
  EXPECT_FALSE(truck.getComponent<Rigidbody>()->isKinematic());

  // It never disarms: a second arrival holds the opponent and runs the sequence again.
  s.gm->opponentControl->rigidbody()->setKinematic(false);
  // Shown again by hand, since the first run hid it; its going off once more proves that the
  // second sequence reached its last stage.
  s.d->playerDummy->setActive(true);
  s.d->onTriggerEnter(s.opponent());
  EXPECT_TRUE(s.gm->opponentControl->rigidbody()->isKinematic());
  EXPECT_EQ(log.count("Player Reached "), 2);
  s.kit.world.run(2.6);
  EXPECT_FALSE(s.d->playerDummy->activeSelf());
}

// The waits are in game time: five seconds at a time scale of zero do not bring the first stage,
// and 0.6 s at normal speed do, as it is due at 0.5.
TEST(HandOver, DispatcherWaitsWhileTimeStandsAndSkipsWithoutARaceManager) {
  {
    Dispatch s;
    s.d->onTriggerEnter(s.opponent());
    Time::setTimeScale(0.0f);
    s.kit.world.run(5.0);
    EXPECT_FALSE(s.d->truckRampModel->activeSelf());
    Time::setTimeScale(1.0f);
    s.kit.world.run(0.6);
    EXPECT_TRUE(s.d->truckRampModel->activeSelf());
  }
  Dispatch s(false);
  LogCapture log;
  GameObject& ai = content::node("AI");
  // Carries the opponent's tag, so it is the absent race manager that stops the sequence and not a
  // stranger at the trigger.
  ai.tag = "AITruck";
  s.d->onTriggerEnter(*ai.addComponent<BoxCollider>());
  s.kit.world.run(3.0);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "no opponent"));
  EXPECT_FALSE(s.d->playerTruck->activeSelf());
}

namespace {
// The race start zone with its panels, cameras and carrier, in a level whose race manager is
// switched off while loading. That keeps the manager from waking and setting its static instance
// until the hand-over switches it on.
struct RaceStart {
  RaceKit kit;
  RaceStartManager* r = nullptr;
  BoxCollider* trigger = nullptr;
  Ref<GameObject> zone;
  RaceStart() {
    kit.loadLevel({.levels = 1}, [this](GameManager& gm) {
      gm.gameObject().setActive(false);
      GameObject& z = content::node("RaceStart");
      trigger = z.addComponent<BoxCollider>();
      trigger->setTrigger(true);
      r = z.addComponent<RaceStartManager>();
      r->gameManagerGO = Ref<GameObject>(gm.gameObject());
      r->gettingReadyPanel = part("GettingReady", false);
      r->playerFollowCam = part("FollowCam", true);
      r->celebrationCam = part("CelebrationCam", false);
      r->gameplayCanvas = part("IntroCanvas", true);
      r->truckCarrer = part("Carrier", true);
      r->mainGameplayCam = part("MainCam", false);
      r->celebrationSystem = part("Confetti", true);
      r->arrow = part("Arrow", true);
      // Kept so that a test can see the zone destroyed; the raw pointers to its components cannot
      // tell.
      zone = Ref<GameObject>(z);
    });
    kit.world.step();
  }
  // An intro truck: tagged on its collider's object, with its body below it.
  static GameObject& introTruck(const char* tag = "Player") {
    GameObject& t = content::node("IntroTruck", nullptr, {0, 1, 0});
    t.tag = tag;
    t.addComponent<BoxCollider>();
    // The body sits on a child, so the race start has to search below the collider's object to
    // freeze it.
    content::node("Chassis", t).addComponent<Rigidbody>();
    return t;
  }
};
}  // namespace

// The sequence as checked: the carrier is gone by 1.05 s, the truck is gone and the panel showing
// by 3.35, the race manager is awake by 3.9, and the panel is hidden and the zone itself destroyed
// by 4.9.
TEST(HandOver, RaceStartTakesTheIntroTruckAwayAndSwitchesTheRaceManagerOn) {
  RaceStart s;
  LogCapture log;
  ASSERT_FALSE(GameManager::instance);
  GameObject& other = RaceStart::introTruck("AITruck");
  s.r->onTriggerEnter(*other.getComponent<Collider>());
  EXPECT_TRUE(s.trigger->enabled()) << "still armed";

  GameObject& truck = RaceStart::introTruck();
  // Becomes empty when the truck is destroyed, whereas the plain reference above then dangles and
  // must not be used.
  Ref<GameObject> truckRef(truck);
  s.r->onTriggerEnter(*truck.getComponent<Collider>());
  EXPECT_TRUE(truck.getComponentInChildren<Rigidbody>()->isKinematic());
  EXPECT_FALSE(s.trigger->enabled()) << "it acts once";
  EXPECT_FALSE(s.r->arrow->activeSelf());
  EXPECT_FALSE(s.r->gameplayCanvas->activeSelf());
  EXPECT_FALSE(s.r->playerFollowCam->activeSelf());
  EXPECT_TRUE(s.r->celebrationCam->activeSelf());

  s.kit.world.run(1.05);
  EXPECT_FALSE(s.r->truckCarrer);
  s.kit.world.run(2.3);
  EXPECT_TRUE(s.r->gettingReadyPanel->activeSelf());
  EXPECT_TRUE(log.contains("destory IntroTruck"));
  EXPECT_FALSE(truckRef);
  EXPECT_FALSE(GameManager::instance);
  s.kit.world.run(0.55);
  ASSERT_TRUE(GameManager::instance) << "the race manager wakes at the hand-over";
  EXPECT_FALSE(s.r->celebrationCam->activeSelf());
  EXPECT_FALSE(s.r->celebrationSystem->activeSelf());
  EXPECT_TRUE(s.r->mainGameplayCam->activeSelf());
  // Copied out first, because the manager holding it is destroyed with its zone during the next
  // run.
  Ref<GameObject> panel = s.r->gettingReadyPanel;
  s.kit.world.run(1.0);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(s.zone);
}

// Neither gap stops the sequence. A truck without a body is not frozen but still starts it, and
// one destroyed before its removal is due is passed over without the log line, while the race
// manager still wakes within four seconds.
TEST(HandOver, RaceStartSkipsABodyItCannotFindAndATruckThatIsAlreadyGone) {
  RaceStart s;
  LogCapture log;
  GameObject& bare = content::node("BareTruck");
  bare.tag = "Player";
  s.r->onTriggerEnter(*bare.addComponent<BoxCollider>());  // nothing to freeze
  EXPECT_TRUE(s.r->celebrationCam->activeSelf());
  destroyImmediate(&bare);
  s.kit.world.run(4.0);
  EXPECT_FALSE(log.contains("destory"));
  EXPECT_TRUE(GameManager::instance);
}
