#pragma once
// A run of the game as far as adverts go: the local advertising service with its drawn advert,
// the input module and the UI, settable reachability, a browser that records, the game's statics
// clear and the kept managers built as the start-up builds them.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/RewardPayouts.h"
#include "ads/SelfAds.h"
#include "content/Content.h"
#include "content/GameStatics.h"
#include "content/adverts/AdvertManagers.h"
#include "content/adverts/HouseAdverts.h"
#include "content/build/Builder.h"
#include "content/build/UiBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Screen.h"
#include "engine/services/AdvertOverlay.h"
#include "engine/services/Browser.h"
#include "engine/services/LocalAdvertisingService.h"
#include "engine/services/ScriptedServer.h"
#include "engine/services/Services.h"
#include "engine/services/TestImages.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"

namespace adstest {

using namespace engine;

// A screen that pays every reward kind and writes down what it was paid.
class Payee final : public Behaviour {
 public:
  struct Paid {
    RewardKind kind;
    RewardGrant grant;
  };
  std::vector<Paid> paid;
  void onWake() override {
    for (int k = 1; k <= 6; ++k) {
      const auto kind = static_cast<RewardKind>(k);
      RewardPayouts::add(kind, *this, [this, kind](const RewardGrant& g) { paid.push_back({kind, g}); });
    }
  }
};

struct AdsKit {
  TestWorld world{1.0 / 60.0};
  InputSystem* input = nullptr;
  AdvertOverlay* overlay = nullptr;
  LocalAdvertisingService* ads = nullptr;
  LocalNetworkReachability* net = nullptr;
  LocalBrowser* browser = nullptr;

  // `wholeGame`: physics, navigation and silent audio too, for the game's own scenes.
  explicit AdsKit(AdsMode mode = AdsMode::Local, bool wholeGame = false) {
    Screen::setSize(1920, 1080);
    Time::setTimeScale(1.0f);
    content::resetGameStatics();
    content::registerAll();
    auto service = std::make_unique<LocalAdvertisingService>(mode);
    ads = service.get();
    Services::setAdvertising(std::move(service));
    auto reach = std::make_unique<LocalNetworkReachability>();
    net = reach.get();
    Services::setReachability(std::move(reach));
    auto b = std::make_unique<LocalBrowser>();
    browser = b.get();
    Services::setBrowser(std::move(b));
    input = &world.engine().addModule(std::make_unique<InputSystem>());
    overlay = &world.engine().addModule(std::make_unique<AdvertOverlay>());
    world.engine().addModule(std::make_unique<UISystem>());
    if (wholeGame) {
      world.engine().addModule(std::make_unique<PhysicsWorld>());
      world.engine().addModule(std::make_unique<NavSystem>());
      world.engine().addModule(std::make_unique<AudioSystem>(AudioOutput::Silent));
    }
  }
  ~AdsKit() {
    Services::reset();
    Time::setTimeScale(1.0f);
    Screen::setSize(1280, 720);
  }

  // The first scene of a run: the kept managers as the start-up builds them, then `scene`.
  void startRun(std::function<void()> scene = {}, std::string name = "Test Scene") {
    world.load(
        [scene] {
          content::buildKeptManagers();
          if (scene) scene();
        },
        std::move(name));
  }
  // A real scene of the game, by name.
  void loadScene(const std::string& name) { world.engine().loadSceneNow(SceneList::find(name)); }

  Payee& payee() {
    if (Payee* p = findObjectOfType<Payee>()) return *p;
    return *createObject("Payee").addComponent<Payee>();
  }
  // Taps the advert's close control once it is offered (real time runs on meanwhile).
  bool closeAdvertWhenAllowed(double maxSeconds = 20.0) {
    if (!world.runUntil([] { return Button::findActiveByName("AdCloseBtn") != nullptr; }, maxSeconds)) return false;
    return input->tap("AdCloseBtn");
  }
};

}  // namespace adstest

namespace adstest {

// A list of three games whose images lie on `base`; game n's images are /img/{ll,lp,fl,fp}n.png.
inline std::string threeGames(const std::string& base, const std::string& googleLink = "https://play.example/dune") {
  std::string games;
  for (int n = 1; n <= 3; ++n) {
    const std::string i = std::to_string(n);
    if (n > 1) games += ",";
    games += R"({"game_name":"Game )" + i + R"(","apple_link":"https://apps.example/)" + i + R"(","google_link":")" +
             (n == 1 ? googleLink : "https://play.example/other" + i) + R"(","huwaie_link":"","logo_landscape":")" + base +
             "/img/ll" + i + R"(.png","logo_potrait":")" + base + "/img/lp" + i + R"(.png","feature_landscape":")" + base +
             "/img/fl" + i + R"(.png","feature_potrait":")" + base + "/img/fp" + i + R"(.png","rating":4.5})";
  }
  return R"({"response":"success","games":[)" + games + "]}";
}

inline const std::string kListPath = "/admin_dashboard/admin/api/get_android_games/42/play-store";

// Frames at a gentle pace, so downloads on the loopback server get wall-clock time to arrive.
inline bool runUntilWall(TestWorld& w, const std::function<bool()>& pred, double wallSeconds = 10.0) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > until) return false;
    w.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A run against `server`: the kept managers, this game's id 42, and a scene whose loader hands
// over `banners` banner objects and a full-page advert.
struct HouseRun {
  AdsKit kit;
  content::HouseAdverts adverts;
  explicit HouseRun(const std::string& host, int banners = 3, bool wholeGame = false) : kit(AdsMode::Local, wholeGame) {
    Services::setAdsHost(host);
    kit.startRun([this, banners] { adverts = scene(banners); });
    SelfAds::instance->currentgameID = "42";
  }
  static content::HouseAdverts scene(int banners) {
    GameObject& canvas = content::ui::canvas("Canvas");
    std::vector<content::BannerSpot> spots;
    for (int i = 0; i < banners; ++i) spots.push_back({&content::ui::rect("Panel" + std::to_string(i), canvas, {0.5f, 0.5f}, {0, 0}, {0, 0})});
    return content::buildHouseAdverts(canvas, spots);
  }
  // A later scene with a loader of its own.
  void nextScene(int banners = 1) {
    kit.world.load([this, banners] { adverts = scene(banners); }, "Next", 91);
    kit.world.step();
  }
  // Until both images have been tried: the routine is over once its full-page step has ended.
  bool settle(ScriptedServer& server, int imageRequests) {
    const bool asked = runUntilWall(kit.world, [&] {
      int n = 0;
      for (const auto& r : server.requests()) n += r.rfind("/img/", 0) == 0;
      return n >= imageRequests;
    });
    // The last answer still has to arrive and be looked at.
    runUntilWall(kit.world, [] { return false; }, 0.3);
    return asked;
  }
};

}  // namespace adstest
