// "1Garage": the showroom with the truck on show and the menus over it.
#include "content/Site.h"
#include "content/adverts/HouseAdverts.h"
#include "content/scenes/Garage.h"
#include "content/scenes/RaceSceneKit.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/TierEvents.h"
#include "frontend/MenuManager.h"

using namespace engine;

namespace content::scenes {
namespace {

void buildGarage() {
  garage::Garage g;
  // The audio service wakes first: the menu manager asks it for the garage music when it wakes.
  g.sound = &buildSoundManager();
  g.menu = node("MenuManager").addComponent<MenuManager>();
  g.menu->termsOfServicesUrl = site::kTermsOfServices;
  garage::buildShowroom(g);
  // Low-tier devices light the hall with its end strips only.
  buildTierEvaluator("BenchmarkEvaluator", *g.menu, {[] {
    Engine::current().forEachObject([](GameObject& o) {
      if (o.name == "SideLight") o.setActive(false);
    });
  }, {}, {}});
  g.canvas = &ui::canvas("GarageCanvas");
  garage::buildMenus(g);
  garage::buildSelection(g);
  garage::buildSettings(g);
  garage::buildOverlays(g);
  // House adverts: a banner at the main menu's right, the full-page advert over the garage and its
  // copy above the exit dialog's window.
  buildHouseAdverts(*g.canvas, {{g.menu->MainMenuPanel.get(), {1.0f, 0.5f}, {-40, 0}, {480, 120}}},
                    {g.menu->ExitPanel.get(), {0, -400}, {420, 236}});
}

}  // namespace

SceneBuilder garageScene() { return buildGarage; }

}  // namespace content::scenes
