#pragma once
// The real garage scene "1Garage" in a headless world with the UI, physics and silent audio. A first
// scene holds the advertising manager, which stays across loads as the loader's does; adverts are
// scripted. Fresh settings and game statics, as in a new run.
#include <memory>
#include <string>

#include "ads/AdsManager.h"
#include "content/Content.h"
#include "content/GameStatics.h"
#include "content/build/Builder.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Analytics.h"
#include "engine/core/Settings.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "frontend/MenuManager.h"
#include "race/RaceKit.h"

#include <gtest/gtest.h>

namespace garagetest {

using namespace engine;

struct GarageKit {
  TestWorld world{1.0 / 60};
  racetest::FakeAds* ads = nullptr;

  // (In GarageKit.cpp: engine/input's Key and engine/anim's Key<T> cannot meet in one file.)
  GarageKit();
  void setUp() {
    auto fake = std::make_unique<racetest::FakeAds>();
    ads = fake.get();
    Services::setAdvertising(std::move(fake));
    Analytics::clearMemory();
    Time::setTimeScale(1.0f);
    content::resetGameStatics();
    content::registerAll();
    content::scenes::registerScenes();  // other tests may have put stand-ins in their place
    world.load([] { content::node("Ads").addComponent<AdsManager>(); }, "Boot", 91);
  }
  ~GarageKit() { Services::reset(); }

  // Loads the garage (again) and runs its first frame, where it starts.
  MenuManager& open() {
    world.engine().loadSceneNow(SceneList::find("1Garage"));
    world.step();
    return *MenuManager::instance;
  }
  // A returning player's visit (a nickname stored, so no profile panel), once the main menu is in.
  MenuManager& openMainMenu() {
    if (!Settings::hasKey("nickname")) Settings::setString("nickname", "Ada");
    MenuManager& m = open();
    world.run(1.0);
    return m;
  }
  // From the main menu, the screen behind `button`, once it is in.
  void openScreen(const std::string& button) {
    openMainMenu();
    EXPECT_TRUE(tap(button)) << button;
    world.run(1.0);
  }
  // Presses the first active, interactable button of that name, as a script's tap does.
  static bool tap(const std::string& name) {
    Button* b = Button::findActiveByName(name);
    return b && b->press();
  }
  static bool on(const Ref<GameObject>& panel) { return panel && panel->activeInHierarchy(); }
};

}  // namespace garagetest
