// The race manager's level set-up: analytics names, the trucks it spawns, indices out of range and
// the theme scenery placed by scene name.
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "RaceKit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleInput.h"
#include "race/demo/DemoLevelManager.h"

using namespace engine;
using racetest::LevelOptions;
using racetest::RaceKit;

// Both numbers are stored from 0 and named from 1, and the level is padded to two digits: theme 1
// with level 3 gives "Th_2_L_04", and level 9 gives "10" with no padding.
TEST(LevelSetup, AnalyticsNameOfThemeAndLevel) {
  struct Case {
    int theme, level;
    const char* name;
  } cases[] = {{1, 3, "Th_2_L_04"}, {0, 9, "Th_1_L_10"}, {0, 0, "Th_1_L_01"}, {0, 8, "Th_1_L_09"}, {3, 2, "Th_4_L_03"}};
  for (const auto& c : cases) EXPECT_EQ(GameManager::levelEventName(c.theme, c.level), c.name);
}

// The trial truck and the equipped truck differ on purpose. The spawned player comes from
// "TryOnce" (5), while the analytics name and the choice of opponent go by "STruck" (3).
TEST(LevelSetup, FourthThemeWithTrialTruckSpawnsTrialAndNamesEquipped) {
  RaceKit kit;
  Settings::setInt("CurTheme", 3);
  Settings::setInt("CurLevel", 2);
  Settings::setInt("STruck", 3);
  Settings::setInt("TryOnce", 5);
  auto s = kit.loadLevel({.sceneName = "31 to 40 levels", .buildIndex = 8, .levels = 4});
  kit.world.step();
  GameManager& gm = *s.gm;
  EXPECT_TRUE(Analytics::has("Th_4_L_03"));
  // The equipped index 3 counted from 1, although the truck on the track is number 5.
  EXPECT_TRUE(Analytics::has("Truck_4_Sel"));
  ASSERT_TRUE(gm.player);
  EXPECT_EQ(gm.player->name, "Player5");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(gm.levelsArr[static_cast<size_t>(i)]->activeSelf(), i == 2);
  // Physics has already run for a frame, so the truck is looked for near its start point, not
  // exactly on it.
  EXPECT_LT(glm::distance(gm.player->transform().position(), gm.startPointArr[2]->transform().position()), 0.5f);
  ASSERT_TRUE(gm.opponentControl);
  EXPECT_NE(gm.opponent->name, "Player3");
  // Before the race starts the opponent is held still as a kinematic body with automatic input,
  // while the player's truck is already moved by physics.
  EXPECT_TRUE(gm.opponentControl->rigidbody()->isKinematic());
  EXPECT_TRUE(gm.opponentControl->input()->autoInput());
  EXPECT_FALSE(gm.playerControl->rigidbody()->isKinematic());
  // No scenery in the fourth theme's scene.
  EXPECT_EQ(gm.theme1Environment->transform().position(), Vec3(7, 7, 7));
  // The finish cameras follow the trucks.
  auto* done = gm.completeCamera->getComponent<VirtualCamera>();
  auto* donePlayer = gm.completeCamPlayer->getComponent<VirtualCamera>();
  // The two finish cameras are easily mixed up: `completeCamera` follows the opponent and
  // `completeCamPlayer` the player.
  EXPECT_EQ(done->follow.get(), &gm.opponent->transform());
  EXPECT_EQ(donePlayer->follow.get(), &gm.player->transform());
  EXPECT_EQ(gm.mainCamera->getComponent<VirtualCamera>()->lookAt.get(), &gm.player->transform());
}

namespace {
// The opponent template index picked by one level start.
std::map<int, int> opponentPicks(int equipped, int aiCount, int draws) {
  RaceKit kit;
  Settings::setInt("STruck", equipped);
  // A fixed seed makes the draws repeatable, so the count limits below cannot fail by chance from
  // one run to the next. It is set once, before the loop, or each level start would draw the same
  // truck.
  Random::seed(2024);
  std::map<int, int> counts;
  for (int i = 0; i < draws; ++i) {
    auto s = kit.loadLevel({.levels = 1, .ads = false, .aiTrucksCount = aiCount});
    kit.world.step();
    // A start without an opponent is left out of the counts, so missing ones would show as a lower
    // total.
    if (!s.gm->opponent) continue;
    // Cuts off the six letters of "Player", so "Player4" counts for template 4.
    counts[std::stoi(s.gm->opponent->name.substr(6))]++;
  }
  return counts;
}
}  // namespace

// With six templates and number 3 equipped five candidates remain, so 300 starts should give each
// about 60; between 35 and 85 is accepted.
TEST(LevelSetup, OpponentIsAnyTruckButTheEquippedOneUniformly) {
  const int draws = 300;
  auto counts = opponentPicks(3, 6, draws);
  EXPECT_EQ(counts.count(3), 0u);
  ASSERT_EQ(counts.size(), 5u);
  for (auto [index, n] : counts) {
    EXPECT_GE(index, 0);
    EXPECT_LE(index, 5);
    EXPECT_NEAR(n, draws / 5, 25) << "template " << index;
  }
  // Truck 7 is not among the six opponent templates, so nothing is left out and all of 0 to 5 have
  // to turn up.
  auto wide = opponentPicks(7, 6, 120);
  ASSERT_EQ(wide.size(), 6u);
  EXPECT_EQ(wide.begin()->first, 0);
  EXPECT_EQ(wide.rbegin()->first, 5);
}

// The one opponent template is number 0, which is also the truck equipped by default, so no
// candidate is left. The level must still start with the player alone.
TEST(LevelSetup, NoOpponentCandidateLogsAnErrorAndSpawnsNone) {
  RaceKit kit;
  LogCapture log;
  auto s = kit.loadLevel({.levels = 1, .aiTrucksCount = 1});
  kit.world.step(3);
  EXPECT_FALSE(s.gm->opponent);
  EXPECT_TRUE(log.contains(LogLevel::Error, "No opponent truck"));
  EXPECT_TRUE(s.gm->player);
}

// There are three levels and eight player trucks, so a stored level of 12 becomes 2, a stored
// truck of 20 becomes 7, and negative values become 0. Each row has one value out of range and one
// valid, so the two clamps are tested apart.
TEST(LevelSetup, IndicesOutOfRangeClampToTheLastValidEntryWithAWarning) {
  struct Case {
    int storedLevel, storedTruck;
    int level;
    const char* truck;
  } cases[] = {{12, 2, 2, "Player2"}, {-4, 0, 0, "Player0"}, {1, 20, 1, "Player7"}, {1, -3, 1, "Player0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.storedLevel);
    RaceKit kit;
    Settings::setInt("CurLevel", c.storedLevel);
    Settings::setInt("STruck", c.storedTruck);
    LogCapture log;
    auto s = kit.loadLevel({.levels = 3});
    kit.world.step();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.gm->levelsArr[static_cast<size_t>(i)]->activeSelf(), i == c.level);
    ASSERT_TRUE(s.gm->player);
    EXPECT_EQ(s.gm->player->name, c.truck);
    // The start point has to come from the clamped level as well, or the truck would stand on a
    // track that is switched off.
    EXPECT_LT(glm::distance(s.gm->player->transform().position(),
                            s.gm->startPointArr[static_cast<size_t>(c.level)]->transform().position()),
              0.5f);
    EXPECT_TRUE(s.gm->opponent);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "out of range"));
    // The analytics name uses the clamped level, not the stored number.
    EXPECT_TRUE(Analytics::has(GameManager::levelEventName(0, c.level)));
    // The finish triggers of the clamped level are the ones armed after 10 s.
    kit.world.run(10.1);
    // The clamped index has to last beyond the start: the triggers are switched on later and must
    // belong to the level being shown.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(s.gm->endPointTriggers[static_cast<size_t>(i)].levelEndPointTriggers[0]->activeSelf(), i == c.level);
  }
}

// Counting from 1 means adding 1 to the stored number, which an int cannot hold at its upper
// limit. The expected texts therefore need a wider type: 2147483647 is shown as 2147483648.
TEST(LevelSetup, StoredIndicesAtTheIntLimitsStartTheLevelAtOnceWithoutOverflow) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // Each row stores one extreme value and leaves the other keys at their defaults. A stored theme
  // is held between the first and the fourth, giving "Th_1" or "Th_4". An extreme level is clamped
  // for the track and the event name, but the race number on screen still shows the stored value
  // plus 1. An extreme trial truck changes the spawned truck but not the equipped name
  // "Truck_1_Sel".
  struct Case {
    const char* key;
    int value;
    const char* truck;        // spawned
    const char* levelEvent;   // with three levels
    const char* truckEvent;
    const char* raceNumber;   // shown: the stored level counted from 1
  } cases[] = {
      {"STruck", kMax, "Player7", "Th_1_L_01", "Truck_2147483648_Sel", "1"},
      {"STruck", kMin, "Player0", "Th_1_L_01", "Truck_-2147483647_Sel", "1"},
      {"TryOnce", kMax, "Player7", "Th_1_L_01", "Truck_1_Sel", "1"},
      {"CurTheme", kMax, "Player0", "Th_4_L_01", "Truck_1_Sel", "1"},
      {"CurTheme", kMin, "Player0", "Th_1_L_01", "Truck_1_Sel", "1"},
      {"CurLevel", kMax, "Player0", "Th_1_L_03", "Truck_1_Sel", "2147483648"},
      {"CurLevel", kMin, "Player0", "Th_1_L_01", "Truck_1_Sel", "-2147483647"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
    RaceKit kit;
    Settings::setInt(c.key, c.value);
    auto s = kit.loadLevel({.levels = 3});
    kit.world.step(2);
    ASSERT_TRUE(s.gm->player);
    EXPECT_EQ(s.gm->player->name, c.truck);
    EXPECT_TRUE(s.gm->opponent);
    EXPECT_TRUE(Analytics::has(c.levelEvent));
    EXPECT_TRUE(Analytics::has(c.truckEvent));
    EXPECT_EQ(s.ui->raceNoText->text, c.raceNumber);
  }
}

// The stored theme is not set here, so the scene name alone has to decide. The match is exact: "11
// to 20 Levels" with a capital L moves nothing. In the second theme's scene level 4 gets the first
// scenery object and level 5 the second.
TEST(LevelSetup, ThemeSceneryIsPlacedOnlyInTheThreeExactSceneNames) {
  // The position the scenery has when the scene is loaded. No placement uses it, so finding it
  // again shows that an object was not moved.
  const Vec3 untouched(7, 7, 7);
  struct Case {
    const char* scene;
    int index, level;
    // Expected positions of the first theme's scenery, the two objects of the second theme and the
    // third theme's; the flags below say which of the second theme's two is switched on.
    Vec3 t1, t2a, t2b, t3;
    bool t2aOn, t2bOn;
  } cases[] = {
      {"1 to 10 levels", 1, 3, {1689, 0, 0}, untouched, untouched, untouched, false, false},
      {"11 to 20 levels", 5, 4, untouched, {4000, 0, 0}, untouched, untouched, true, false},
      {"11 to 20 levels", 5, 5, untouched, untouched, {5000, 0, 0}, untouched, false, true},
      {"21 to 30 levels", 7, 9, untouched, untouched, untouched, {3600, 0, 0}, false, false},
      {"11 to 20 Levels", 5, 2, untouched, untouched, untouched, untouched, false, false},
      {"Stunt Map", 6, 0, untouched, untouched, untouched, untouched, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " level " + std::to_string(c.level));
    RaceKit kit;
    Settings::setInt("CurLevel", c.level);
    auto s = kit.loadLevel({.sceneName = c.scene, .buildIndex = c.index});
    kit.world.step();
    GameManager& gm = *s.gm;
    EXPECT_EQ(gm.theme1Environment->transform().position(), c.t1);
    EXPECT_EQ(gm.theme2Environment1->transform().position(), c.t2a);
    EXPECT_EQ(gm.theme2Environment2->transform().position(), c.t2b);
    EXPECT_EQ(gm.theme3Environment->transform().position(), c.t3);
    EXPECT_EQ(gm.theme2Environment1->activeSelf(), c.t2aOn);
    EXPECT_EQ(gm.theme2Environment2->activeSelf(), c.t2bOn);
  }
}

// In demo mode the trucks already stand in the scene and the race manager only takes them over and
// points the cameras at them. Spawning, choosing a level and sending start events are all left
// out.
TEST(LevelSetup, DemoModeTakesTheScenesTrucksAndSetsNothingElseUp) {
  RaceKit kit;
  // Stored values other than the first theme and level, so the checks on trigger 0 and the final
  // event name would fail if demo mode used them.
  Settings::setInt("CurTheme", 2);
  Settings::setInt("CurLevel", 1);
  auto s = kit.loadLevel({.sceneName = "DemoScene", .buildIndex = 3, .levels = 2}, [](GameManager& gm) {
    // Set while the scene is being built, because the manager has to find it when it starts.
    gm.demoLevel = true;
    auto* demo = content::node("DemoLevelManager").addComponent<DemoLevelManager>();
    demo->player = Ref<GameObject>(instantiate(Resources::load("NWH Player Trucks/Player1"), {0, 0.2f, 0}, kIdentity));
    demo->opponent = Ref<GameObject>(instantiate(Resources::load("NWH Player Trucks AI/Player2"), {5, 0.2f, 0}, kIdentity));
    // Assigned by hand since the component is disabled on the next line and is not relied on to
    // register itself.
    DemoLevelManager::instance = Ref<DemoLevelManager>(demo);
    demo->setEnabled(false);  // only its trucks matter here
    // A value chosen by the scene, checked again below to show that demo mode changes what the
    // camera follows but not how it is bound.
    gm.mainCamera->getComponent<VirtualCamera>()->bindingMode = BindingMode::WorldSpace;
  });
  GameManager& gm = *s.gm;
  Ref<GameObject> player = DemoLevelManager::instance->player, opponent = DemoLevelManager::instance->opponent;
  kit.world.step();
  EXPECT_EQ(gm.player.get(), player.get());
  EXPECT_EQ(&gm.playerControl->gameObject(), player.get());
  EXPECT_EQ(&gm.opponentControl->gameObject(), opponent.get());
  // Exactly the two trucks placed above; a third would mean that the manager had also spawned one.
  EXPECT_EQ(findObjectsOfType<VehicleController>().size(), 2u);  // nothing spawned
  EXPECT_TRUE(Analytics::events().empty());
  EXPECT_TRUE(gm.levelsArr[0]->activeSelf() && gm.levelsArr[1]->activeSelf());  // left as the scene has them
  auto* main = gm.mainCamera->getComponent<VirtualCamera>();
  EXPECT_EQ(main->bindingMode, BindingMode::WorldSpace);
  EXPECT_EQ(main->follow.get(), &player->transform());
  EXPECT_EQ(gm.completeCamera->getComponent<VirtualCamera>()->follow.get(), &opponent->transform());
  EXPECT_EQ(gm.completeCamPlayer->getComponent<VirtualCamera>()->follow.get(), &player->transform());
  kit.world.run(10.1);
  // The first level's trigger is armed after 10 seconds although the stored level is 1.
  EXPECT_TRUE(gm.endPointTriggers[0].levelEndPointTriggers[0]->activeSelf());
  EXPECT_FALSE(gm.endPointTriggers[1].levelEndPointTriggers[0]->activeSelf());
  // Its result is named as the first theme's first level, whatever the stored theme and level.
  gm.endPointTriggers[0].levelEndPointTriggers[0]->getComponent<endpoint>()->onTriggerEnter(
      *player->getComponent<BoxCollider>());
  // The result is reported only after the finish sequence has run for a while. With the stored
  // theme 2 and level 1 the name would have begun with "Th_3_L_02".
  kit.world.run(9.5);
  EXPECT_TRUE(Analytics::has("Th_1_L_01_W"));
}
