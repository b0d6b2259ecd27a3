// "0Loading": the loader with its bar, version, date and clock; it also holds the advertising
// manager and the house adverts, which stay for the rest of the run.
#include "content/adverts/AdvertManagers.h"
#include "content/build/UiBuilder.h"
#include "content/scenes/RaceSceneKit.h"
#include "content/scenes/Scenes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/GameLoader.h"

using namespace engine;
namespace ui = content::ui;

namespace content::scenes {
namespace {
void buildLoader() {
  menuCamera(rgb(20, 24, 34));

  buildKeptManagers();
  buildSoundManager();

  GameObject& canvas = ui::canvas("LoaderCanvas");
  ui::image("Backdrop", canvas, {0.5f, 0.5f}, {0, 0}, {1920, 1080}, rgb(30, 36, 50));
  ui::label("Title", canvas, "OFFROAD MONSTER TRUCKS", 110, {0.5f, 0.5f}, {0, -200}, {1700, 160}, rgb(255, 200, 40));
  ui::label("Subtitle", canvas, "mud  ·  sand  ·  ramps  ·  coins", 48, {0.5f, 0.5f}, {0, -90}, {1400, 70},
            rgb(230, 230, 230));
  auto* loader = canvas.addComponent<GameLoader>();
  loader->loaderImage.push_back(Ref<Image>(ui::bar("LoaderImage", canvas, {0.5f, 0.5f}, {0, 120}, {1100, 60}, rgb(255, 200, 40))));
  loader->loaderText = Ref<Text>(ui::label("LoaderText", canvas, "0 %", 56, {0.5f, 0.5f}, {0, 210}, {400, 80}));
  loader->versionText = Ref<Text>(ui::label("VersionText", canvas, "", 36, {0.0f, 1.0f}, {30, -30}, {500, 60}));
  loader->dateText = Ref<Text>(ui::label("DateText", canvas, "", 36, {1.0f, 1.0f}, {-30, -90}, {420, 60}));
  loader->timeText = Ref<Text>(ui::label("TimeText", canvas, "", 36, {1.0f, 1.0f}, {-30, -30}, {420, 60}));
}
}  // namespace

SceneBuilder loaderScene() { return buildLoader; }

}  // namespace content::scenes
