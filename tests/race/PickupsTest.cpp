// Coins, fireworks, the truck's flat shadow and the wheel-dust switch.
#include <gtest/gtest.h>

#include "RaceKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "race/NWH_ShadowRotConst.h"
#include "race/pickups/CoinsRotator.h"
#include "race/pickups/FireWorksTrigger.h"
#include "race/pickups/fireworskhandler.h"

using namespace engine;
using racetest::RaceKit;

namespace {
// A one-level race with its managers started: loadLevel leaves them woken but not started, so the
// constructor takes one step before a test reads gm->player. The tests call the trigger handlers
// directly with the colliders below, so no truck has to be driven into anything.
struct Track {
  RaceKit kit;
  GameManager* gm = nullptr;
  Track() {
    gm = kit.loadLevel({.levels = 1}).gm;
    kit.world.step();
  }
  Collider& truck() { return *gm->player->getComponent<BoxCollider>(); }
  // Makes a new object with a plain box on each call, one that is not part of the player's truck.
  Collider& stray() { return *content::node("Stray").addComponent<BoxCollider>(); }
  // Counts the engine's objects with exactly this name. Spawned copies carry their template's
  // name, so a template's name counts its copies.
  static int countNamed(const std::string& name) {
    int n = 0;
    Engine::current().forEachObject([&](GameObject& o) { n += o.name == name; });
    return n;
  }
};
}  // namespace

TEST(Pickups, CoinTurnsCountsOnceAndLeavesAShortEffect) {
  Track t;
  GameObject& coinObject = content::node("Coin", nullptr, {3, 1, 5});
  auto* coin = coinObject.addComponent<CoinsRotator>();
  coin->PickUpEffect = makeTemplate("CoinFx", [](GameObject&) {});
  // The coin goes away when taken, so the plain reference must not be used after that; the Ref
  // turns false instead.
  Ref<GameObject> coinRef(coinObject);
  t.kit.world.step();
  const Quat before = coinObject.transform().rotation();
  // Ten steps must add up to 40 degrees about the vertical, which is 4 degrees a step.
  for (int i = 0; i < 10; ++i) coin->onPhysicsStep();
  EXPECT_TRUE(sameRotation(coinObject.transform().rotation(), angleAxis(40, {0, 1, 0}) * before));

  coin->onTriggerEnter(t.stray());
  EXPECT_EQ(t.gm->coinsCounter, 0);
  coin->onTriggerEnter(t.truck());
  coin->onTriggerEnter(t.truck());  // a second collider of the same truck
  EXPECT_EQ(t.gm->coinsCounter, 1);
  EXPECT_EQ(Track::countNamed("CoinFx"), 1);
  t.kit.world.step();
  EXPECT_FALSE(coinRef);
  // With the step above the effect is 0.92 s old here and 1.12 s old at the last count, which
  // brackets a life of one second.
  t.kit.world.run(0.9);
  EXPECT_EQ(Track::countNamed("CoinFx"), 1);
  t.kit.world.run(0.2);
  EXPECT_EQ(Track::countNamed("CoinFx"), 0);
}

TEST(Pickups, FireworksSpawnAtTheirPlacesAndGoWithTheirOwnDeadline) {
  Track t;
  GameObject& zone = content::node("FireZone");
  auto* fw = zone.addComponent<FireWorksTrigger>();
  fw->destroyTimee = 3;
  fw->FireWorkEffect = {makeTemplate("Rocket", [](GameObject&) {}), makeTemplate("Unplaced", [](GameObject&) {})};
  fw->FirePos = {Ref<GameObject>(content::node("Pos", nullptr, {1, 2, 3}))};
  Ref<GameObject> zoneRef(zone);
  t.kit.world.step();
  fw->onTriggerEnter(t.stray());
  EXPECT_EQ(Track::countNamed("Rocket"), 0);
  fw->onTriggerEnter(t.truck());
  EXPECT_EQ(Track::countNamed("Rocket"), 1);
  EXPECT_EQ(Track::countNamed("Unplaced"), 0);  // no place, no effect
  // The first rocket is due at 3 s; the second, started at 1 s, is due at 4 s. The later counts
  // are taken at about 3.1 s and 4.1 s: one left, then none.
  t.kit.world.run(1.0);
  fw->onTriggerEnter(t.truck());
  EXPECT_EQ(Track::countNamed("Rocket"), 2);
  t.kit.world.run(2.1);
  EXPECT_EQ(Track::countNamed("Rocket"), 1);
  EXPECT_FALSE(zoneRef);  // the trigger goes with the first deadline
  t.kit.world.run(1.0);
  EXPECT_EQ(Track::countNamed("Rocket"), 0);
}

TEST(Pickups, FireworkHandlerLaunchesASecondAfterThePlayerPasses) {
  Track t;
  GameObject& show = content::node("Fireworks");
  auto* particles = show.addComponent<ParticleSystem>();
  particles->playOnAwake = false;
  auto* sound = show.addComponent<AudioSource>(racetest::tone("bang", 10.0f));
  auto* handler = content::node("FireZone").addComponent<fireworskhandler>();
  handler->theFireworks = Ref<GameObject>(show);
  auto* empty = content::node("EmptyZone").addComponent<fireworskhandler>();
  t.kit.world.step();
  // Silence both after the start step, so that anything playing later was started by the handler.
  particles->stop(true);
  sound->stop();
  handler->onTriggerEnter(t.truck());
  handler->onTriggerEnter(t.truck());
  empty->onTriggerEnter(t.truck());
  t.kit.world.run(0.9);
  EXPECT_FALSE(particles->isPlaying());
  EXPECT_FALSE(sound->isPlaying());
  t.kit.world.run(0.2);
  EXPECT_TRUE(particles->isPlaying());
  EXPECT_TRUE(sound->isPlaying());
}

TEST(Pickups, ShadowLiesFlatAndTurnsWithTheHeadingOnly) {
  Track t;
  GameObject& shadow = content::node("Shadow", *t.gm->player);
  shadow.addComponent<NWH_ShadowRotConst>();
  // Without physics moving the body, the rotation set below is still there when the shadow is
  // updated.
  t.gm->playerControl->rigidbody()->setKinematic(true);
  t.gm->player->transform().setRotation(euler(-30, 45, 20));  // pitched up 30, rolled 20, heading 45
  t.kit.world.step(2);
  EXPECT_TRUE(sameRotation(shadow.transform().rotation(), euler(90, 45, 0)));
}

TEST(Pickups, WheelDustIsCollectedOnceInWheelOrderAndSwitchedOff) {
  Track t;
  t.gm->DisableDustParticlesPlayer();
  t.kit.world.run(0.9);
  EXPECT_TRUE(t.gm->dustParticlesPlayer.empty());
  t.kit.world.run(0.2);
  ASSERT_EQ(t.gm->dustParticlesPlayer.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    GameObject& dust = *t.gm->dustParticlesPlayer[i];
    EXPECT_EQ(dust.transform().parent()->gameObject().name, VehicleController::kWheelNames[i]);
    EXPECT_FALSE(dust.activeSelf());
  }
  // After a reset the list still names the old truck's dust; switching it again touches nothing gone.
  t.gm->ResetTheTruck();
  // The replaced truck goes away by the end of this step, which empties the four dust references
  // while the list keeps its size.
  t.kit.world.step();
  t.gm->ToggleDustParticlesPlayer();
  EXPECT_EQ(t.gm->dustParticlesPlayer.size(), 4u);
  for (auto& d : t.gm->dustParticlesPlayer) EXPECT_FALSE(d);
  // The opponent has no dust objects: its list stays empty.
  t.gm->ToggleDustParticlesAI();
}
