/*
 * Builds the two advert managers that a run keeps and registers the waiting popup that one of them
 * uses. The popup is loaded by its template name, so registerAdvertTemplates() has to run before
 * buildKeptManagers().
 */
#include "content/adverts/AdvertManagers.h"

#include "ads/AdLoadingPopupReferences.h"
#include "ads/AdsManager.h"
#include "ads/AppOpenAdController.h"
#include "ads/SelfAds.h"
#include "content/build/UiBuilder.h"
#include "engine/core/Resources.h"
#include "engine/services/AdvertOverlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

using namespace engine;

namespace content {
namespace {
constexpr const char* kPopup = "AdLoadingPopup";

void buildPopup(GameObject& root) {
  // Its own canvas, just below the advert itself, taking every press while it waits.
  root.layer = 5;
  root.addComponent<UIRect>()->stretch();
  auto* canvas = root.addComponent<Canvas>();
  canvas->sortOrder = AdvertOverlay::kSortOrder - 1;
  canvas->modal = true;
  GameObject& popup = ui::panel("AdPopup", root, rgb(8, 10, 16, 0.85f));
  ui::label("AdPopupText", popup, "Loading advert...", 72, {0.5f, 0.5f}, {0, -40}, {1200, 110});
  ui::label("AdPopupHint", popup, "The game carries on in a moment", 40, {0.5f, 0.5f}, {0, 60}, {1200, 70},
            rgb(200, 200, 210));
  // Gives whoever holds the loaded root a direct reference to the inner panel, with no search by
  // name.
  root.addComponent<AdLoadingPopupReferences>()->adPopup = Ref<GameObject>(popup);
}
}  // namespace

void registerAdvertTemplates() { Resources::registerTemplate(kPopup, buildPopup); }

void buildKeptManagers() {
  Engine& engine = Engine::current();
  // Built together, so each wakes with its scene values already set.
  engine.beginBuild();
  // This test and the one for SelfAds are independent: a run that holds one manager gets just the
  // other.
  if (!AdsManager::instance) {
    GameObject& o = node("AdsManager");
    auto* ads = o.addComponent<AdsManager>();
    ads->showPopupBeforeAd = true;
    ads->waitBeforeAdInSec = 1.5f;
    ads->adLoadingPopup = Resources::load(kPopup);
    // Sits on the advertising manager's object and under the same test, so the two are made
    // together.
    o.addComponent<AppOpenAdController>();
  }
  if (!SelfAds::instance) {
    auto* house = node("SelfAds").addComponent<SelfAds>();
    house->currentgameID = "offroad-monster-trucks";
    house->isLandscapeOrientation = true;
  }
  engine.endBuild();
}

}  // namespace content
