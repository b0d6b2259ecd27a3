/*
 * Fills the engine's registries with the game's layers, textures, templates, icons and scenes in
 * one call, the layer names going in first. A static flag makes each later call return without
 * registering anything twice.
 */
#include "content/Content.h"

#include "content/scenes/BenchmarkAssets.h"
#include "content/adverts/AdvertManagers.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Layers.h"
#include "content/templates/Effects.h"
#include "content/templates/MonsterTruck.h"
#include "content/templates/Props.h"
#include "content/templates/Trucks.h"
#include "content/textures/SurfaceTextures.h"
#include "content/textures/ThemeTextures.h"
#include "content/textures/UiIcons.h"

namespace content {

void registerAll() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a call made from inside a registration returns at once.
  done = true;
  engine::Layers::define(kGroundLayer, "Ground");
  engine::Layers::define(benchmarking::kProjectileLayer, "Projectile");
  textures::registerTextures();
  textures::registerThemeTextures();
  effects::registerTemplates();
  trucks::registerTemplates();
  trucks::registerMonsterTruck();
  props::registerTemplates();
  icons::registerIcons();
  registerAdvertTemplates();
  scenes::registerScenes();
}

}  // namespace content
