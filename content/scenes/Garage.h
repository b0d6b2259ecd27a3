#pragma once
// The garage scene "1Garage", built in parts: the showroom room with its trucks and cameras, and the
// menu panels on one canvas, all wired to the menu manager.
#include <vector>

#include "content/scenes/GarageUi.h"

class CameraMovement;
class GaragePosController;
class LevelSelection;
class PanelCamera;
class MapSelection;
class MenuManager;
class SoundManager;

namespace engine {
class VirtualCamera;
}

namespace content::garage {

struct Garage {
  MenuManager* menu = nullptr;
  SoundManager* sound = nullptr;
  GameObject* canvas = nullptr;
  MapSelection* map = nullptr;
  LevelSelection* levels = nullptr;
  // The showroom's cameras that panels built later switch on: the truck screen's dolly camera and
  // the slow circling view behind the profile and the daily reward.
  engine::VirtualCamera* truckCamera = nullptr;
  PanelCamera* truckCameraPanels = nullptr;
  GaragePosController* truckPositions = nullptr;
  PanelCamera* circlingCameraPanels = nullptr;
  std::vector<engine::Ref<GameObject>> truckViews;  // where the truck camera looks, per truck
  // The main menu's profile: the nickname and the avatar picture.
  engine::Text* menuNickname = nullptr;
  engine::Image* menuAvatar = nullptr;
};

// The room, the turntable, the trucks on it and the cameras; fills the menu manager's truck and
// camera fields.
void buildShowroom(Garage& g);
// The main menu and the truck screen.
void buildMenus(Garage& g);
void buildTruckScreen(Garage& g);
// The map screen and the level screen.
void buildSelection(Garage& g);
// The settings window, wired to the audio and settings service.
void buildSettings(Garage& g);
// What lies over the screens: the store, the profile, the daily reward, the exit dialog, and on top the loading panel
// of the map and level screens (built after them, to be handed to them).
void buildOverlays(Garage& g);
void buildProfile(Garage& g);
void buildDailyReward(Garage& g);

}  // namespace content::garage
