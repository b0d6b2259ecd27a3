// Each scene builds a level (its track, intro and scenery) when the level is first switched on: after
// the load only the live level is built, every other is whole once switched on, and a level switched
// on again is not built twice. A race on a later level still runs to its finish.
#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "content/GameStatics.h"
#include "content/build/LevelVisuals.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "race/GameManager.h"
#include "race/endpoint.h"

using namespace engine;
using content::LevelVisuals;

namespace {

int drawn(const GameObject& o) { return static_cast<int>(o.getComponentsInChildren<MeshRenderer>(true).size()); }
int drawnUnder(const Transform& root, const char* path) {
  const Transform* t = root.find(path);
  return t ? drawn(t->gameObject()) : -1;
}
int objectsUnder(const Transform& t) {
  int n = 1;
  for (const Transform* c : t.children()) n += objectsUnder(*c);
  return n;
}

// What the trucks, the opponent and the race meet on `level`, drawn or not.
void expectWhatIsMet(const Transform& level, bool ownFloor) {
  const Transform* road = level.find("Road");
  ASSERT_NE(road, nullptr);
  const auto* roadCollider = road->gameObject().getComponent<MeshCollider>();
  ASSERT_NE(roadCollider, nullptr);
  EXPECT_TRUE(roadCollider->walkable);
  int boxes = 0;
  for (const Transform* c : level.find("Boundaries")->children())
    boxes += c->gameObject().name == "Boundary" && c->gameObject().getComponent<BoxCollider>();
  EXPECT_GT(boxes, 100);
  EXPECT_NE(level.find("Finish/FinishTrigger"), nullptr);
  EXPECT_NE(level.find("StartPoint"), nullptr);
  EXPECT_NE(level.find("AIStartPoint"), nullptr);
  int coins = 0, triggers = 0;
  for (const Collider* c : level.gameObject().getComponentsInChildren<Collider>(true)) {
    coins += c->gameObject().name == "Coin";
    triggers += c->isTrigger();
  }
  EXPECT_GT(coins, 5);
  EXPECT_GT(triggers, coins);
  if (ownFloor) {
    EXPECT_NE(level.find("Scenery/Ground"), nullptr) << "the floor it stands on";
  }
}

}  // namespace

TEST(LevelVisuals, AfterTheLoadOnlyTheLiveLevelIsBuiltAndEveryLevelIsWholeOnceSwitchedOn) {
  const struct {
    const char* scene;
    int level;
    bool ownFloor;  // the level's floor and edges stand in its scenery, not in a shared landscape
  } cases[] = {{"1 to 10 levels", 6, false},
               {"11 to 20 Levels", 7, false},
               {"21 to 30 Levels", 2, false},
               {"31 to 40 Levels", 9, true},
               {"Stunt Map", 4, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " level " + std::to_string(c.level));
    content::resetGameStatics();
    RaceWorld rw;
    Settings::setInt("CurLevel", c.level);
    rw.load(c.scene);
    rw.world.step();
    GameManager* gm = GameManager::instance.get();
    ASSERT_TRUE(gm && gm->player && gm->opponent);
    const GameObject* live = gm->levelsArr[static_cast<size_t>(c.level)].get();
    for (const auto& l : gm->levelsArr) {
      SCOPED_TRACE(l->name);
      const Transform& level = l->transform();
      const auto* visuals = l->getComponent<LevelVisuals>();
      ASSERT_NE(visuals, nullptr);
      if (l.get() != live) {
        // Nothing but the level's root until it is first switched on.
        EXPECT_FALSE(visuals->built());
        EXPECT_TRUE(level.children().empty());
        l->setActive(true);
      }
      EXPECT_TRUE(visuals->built());
      expectWhatIsMet(level, c.ownFloor);
      EXPECT_NE(level.find("Road")->gameObject().getComponent<MeshRenderer>(), nullptr);
      EXPECT_GT(drawnUnder(level, "Land"), 10);
      EXPECT_GT(drawnUnder(level, "Boundaries/WallLeft"), 0);
      EXPECT_GT(drawnUnder(level, "Boundaries/WallRight"), 0);
      EXPECT_GT(drawnUnder(level, "Scenery"), 20);
      ASSERT_NE(visuals->ground(), nullptr);
      if (l.get() != live) l->setActive(false);
    }
  }
}

TEST(LevelVisuals, ASwitchedLevelIsBuiltOnceAndARaceOnALaterLevelFinishes) {
  content::resetGameStatics();
  RaceWorld rw;
  Settings::setInt("CurLevel", 8);
  rw.load("1 to 10 levels");
  rw.world.step();
  GameManager* gm = GameManager::instance.get();
  ASSERT_TRUE(gm && gm->opponent);
  GameObject& ninth = *gm->levelsArr[8];
  GameObject& third = *gm->levelsArr[2];
  const int ninthObjects = objectsUnder(ninth.transform());

  // Switched over and back, each is built at its first switch-on and never again.
  ninth.setActive(false);
  third.setActive(true);
  EXPECT_TRUE(third.getComponent<LevelVisuals>()->built());
  const int thirdObjects = objectsUnder(third.transform());
  EXPECT_GT(drawnUnder(third.transform(), "Scenery"), 20);
  third.setActive(false);
  ninth.setActive(true);
  third.setActive(true);
  third.setActive(false);
  EXPECT_EQ(objectsUnder(ninth.transform()), ninthObjects);
  EXPECT_EQ(objectsUnder(third.transform()), thirdObjects);
  for (int i : {0, 1, 3, 4, 5, 6, 7, 9})
    EXPECT_FALSE(gm->levelsArr[static_cast<size_t>(i)]->getComponent<LevelVisuals>()->built()) << "level " << i;

  // The opponent alone races the ninth level to its finish line.
  destroy(gm->player);
  rw.world.step();
  gm->EndCountdownFun();
  EXPECT_TRUE(rw.world.runUntil([] { return endpoint::isLevelComplete; }, 150.0));
}
