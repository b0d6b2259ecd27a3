#pragma once
// The garage scene "1Garage", built in parts: the showroom room with its trucks and cameras, and the
// menu panels on one canvas, all wired to the menu manager.
#include "content/scenes/GarageUi.h"

class LevelSelection;
class MapSelection;
class MenuManager;
class SoundManager;

namespace content::garage {

struct Garage {
  MenuManager* menu = nullptr;
  SoundManager* sound = nullptr;
  GameObject* canvas = nullptr;
  MapSelection* map = nullptr;
  LevelSelection* levels = nullptr;
};

// The room, the turntable, the trucks on it and the cameras; fills the menu manager's truck and
// camera fields.
void buildShowroom(Garage& g);
// The main menu and the truck screen.
void buildMenus(Garage& g);
// The map screen and the level screen.
void buildSelection(Garage& g);
// The settings window, wired to the audio and settings service.
void buildSettings(Garage& g);
// What lies over the screens: the store, the profile, the exit dialog, and on top the loading panel
// of the map and level screens (built after them, to be handed to them).
void buildOverlays(Garage& g);

}  // namespace content::garage
