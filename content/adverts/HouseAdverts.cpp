#include "content/adverts/HouseAdverts.h"

#include "ads/SelfAdsLoader.h"
#include "content/build/UiBuilder.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace content {
namespace {

// Nothing to see: the exit panel's copy stays clear until the full-page image is set on it.
const Sprite& clear() {
  static const Sprite sprite = [] {
    auto tex = std::make_shared<Texture>(1, 1);
    tex->setPixel(0, 0, Vec4(0.0f));
    return Sprite::create(tex);
  }();
  return sprite;
}

// An image the player taps, with no handler yet: the run's SelfAds adds its own when it shows it.
GameObject& advertImage(std::string name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
  Button& b = ui::button(std::move(name), parent, "", anchor, position, size, Vec4(1.0f), nullptr);
  return b.gameObject();
}

}  // namespace

HouseAdverts buildHouseAdverts(GameObject& canvas, const std::vector<BannerSpot>& banners, const ExitPanelCopy& exit) {
  HouseAdverts out;
  for (const BannerSpot& spot : banners) {
    if (!spot.parent) continue;
    GameObject& banner = advertImage("bannerClick", *spot.parent, spot.anchor, spot.position, spot.size);
    banner.setActive(false);
    out.banners.push_back(&banner);
  }

  // The full-page advert on a canvas of its own just above the screen's, so it covers every panel.
  const Canvas* screen = canvas.getComponent<Canvas>();
  GameObject& layer = ui::canvas("HouseAdvertCanvas", (screen ? screen->sortOrder : 0) + 1);
  GameObject& full = advertImage("interstialClick", layer, {0.5f, 0.5f}, {0, 0}, {0, 0});
  full.setActive(false);
  out.fullPage = &full;
  // The player's way out without following the advert.
  ui::button("CloseFullPageAd", full, "X", {1.0f, 0.0f}, {-30, 20}, {110, 110}, rgb(30, 30, 36, 0.9f),
             [&full] { full.setActive(false); }, &full);

  if (exit.panel) {
    GameObject& copy = advertImage("FullPageAdExit", *exit.panel, {0.5f, 0.5f}, exit.position, exit.size);
    copy.getComponent<Image>()->sprite = clear();
    out.exitCopy = &copy;
  }

  auto* loader = node("SelfAdsLoader", canvas).addComponent<SelfAdsLoader>();
  for (GameObject* b : out.banners) loader->banner.emplace_back(b);
  loader->fullscreen = Ref<GameObject>(full);
  if (exit.panel) loader->exitPanel = Ref<GameObject>(*exit.panel);
  out.loader = loader;
  return out;
}

}  // namespace content
