/*
 * Builds a headless race level in code and runs it on a 0.02 s step. RaceKit's constructor
 * installs physics, silent audio and fake adverts, clears the game's global state and registers
 * the truck templates; loadLevel then builds the scene that LevelOptions describes and hands back
 * the race manager and race screen. Both are woken but not started at that point, so a test takes
 * a world step before it uses the trucks. Services, time scale and game statics are global, so
 * making a second RaceKit resets them for the first one too.
 */
#pragma once
// A small level scene for the race tests: a race manager with a few levels, their start points and
// finish triggers, the race cameras, the race screen, scenery, and small truck templates whose root
// names tell which template was spawned. Fixed clock, fresh settings, scripted adverts.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "content/GameStatics.h"
#include "content/build/Builder.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Analytics.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/services/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSetup.h"
#include "race/GameManager.h"
#include "race/UIManager.h"
#include "race/cameras/ActionCamsTrigger.h"
#include "race/cameras/CameraTargetFinder.h"
#include "race/endpoint.h"
#include "race/intro/PerspectiveSwitcher.h"
#include "frontend/SoundManager.h"

namespace racetest {

using namespace engine;

// An advertising service whose readiness the test sets; it counts what was shown.
class FakeAds final : public AdvertisingService {
 public:
  bool interstitialReady = false;
  bool rewardedReady = false;
  int interstitialsShown = 0;
  // Callbacks of rewarded adverts still open, in the order shown. They stay here until
  // closeRewarded runs.
  std::vector<std::function<void(bool)>> rewardedClosers;

  void initialize() override {}
  bool mayShowAdverts() const override { return true; }
  bool isInterstitialReady() const override { return interstitialReady; }
  // Closes at once: the callback runs before this returns. It counts even when interstitialReady
  // is false, so a caller that skips the readiness question shows up in the count.
  void showInterstitial(std::function<void()> onClosed) override {
    ++interstitialsShown;
    if (onClosed) onClosed();
  }
  bool isRewardedReady() const override { return rewardedReady; }
  void showRewarded(std::function<void(bool)> onClosed) override { rewardedClosers.push_back(std::move(onClosed)); }
  void showAppOpen() override {}
  // Closes the rewarded adverts shown so far.
  void closeRewarded() {
    // The list is moved out first, so a callback that shows another advert adds to the member and
    // not to the vector being walked; that advert stays open until the next call. clear() is
    // needed because a moved-from vector has no guaranteed contents. The argument true reports the
    // reward as earned.
    auto closers = std::move(rewardedClosers);
    rewardedClosers.clear();
    for (auto& c : closers) c(true);
  }
};

// What loadLevel puts in the scene. Tests fill it with designated initialisers, which have to
// follow the order of the fields here. sceneName and buildIndex describe the same scene, so change
// them together.
struct LevelOptions {
  std::string sceneName = "1 to 10 levels";
  int buildIndex = 1;
  int levels = 10;
  bool ads = true;          // an AdsManager in the scene
  bool raceNumber = true;   // the race screen has a race-number text
  int aiTrucksCount = 6;
  bool sound = false;       // an audio service in the scene
};

// The scene objects a test looks at, besides the race manager's own fields.
struct LevelScene {
  // Plain pointers into the scene just loaded; after a reload take GameManager::instance and
  // UIManager::instance again.
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
};

inline AudioClipPtr tone(const std::string& name, float seconds) {
  return AudioClip::fromSamples(name, std::vector<float>(static_cast<size_t>(seconds * 8000), 0.1f), 8000);
}

// An audio service on `o` with both sources, the thirteen clips (music 20 s long), the texts, marks
// and, when asked, the two sliders.
inline SoundManager& addSoundService(GameObject& o, bool sliders = true) {
  auto* s = o.addComponent<SoundManager>();
  s->soundSource = Ref<AudioSource>(content::node("Effects", o).addComponent<AudioSource>());
  s->musicSource = Ref<AudioSource>(content::node("Music", o).addComponent<AudioSource>());
  AudioClipPtr* effects[] = {&s->clickBtnSound, &s->closeBtnSound, &s->startBtnSound, &s->countingCoinSound,
                             &s->coinPickUpSound, &s->newtruckUnlockSound, &s->panelMoveSound};
  for (auto* c : effects) *c = tone("effect", 0.3f);
  AudioClipPtr* music[] = {&s->landingScreenMusic, &s->theme1BgMusic, &s->theme2BgMusic, &s->theme3BgMusic,
                           &s->defeatMusic, &s->victoryMusic};
  for (auto* c : music) *c = tone("music", 20.0f);
  if (sliders) {
    s->soundSlider = Ref<Slider>(content::node("SoundSlider", o).addComponent<Slider>());
    s->musicSlider = Ref<Slider>(content::node("MusicSlider", o).addComponent<Slider>());
  }
  s->SoundText = Ref<Text>(content::node("SoundText", o).addComponent<Text>());
  s->MusicText = Ref<Text>(content::node("MusicText", o).addComponent<Text>());
  s->touchCheck = Ref<GameObject>(content::node("TouchCheck", o));
  s->steeringCheck = Ref<GameObject>(content::node("SteeringCheck", o));
  for (auto* m : {&s->lowSelect, &s->lowDeselect, &s->mediumSelect, &s->mediumDeselect, &s->highSelect, &s->highDeselect})
    *m = Ref<GameObject>(content::node("QualityMark", o));
  return *s;
}

// Registers Player0 to Player7 under both the player and the opponent path by default. The truck
// is built when a template is instantiated; within a path the trucks are alike, so the number in
// the name is what tells them apart.
inline void registerTruckTemplates(int players = 8, int opponents = 8) {
  for (int i = 0; i < players; ++i)
    Resources::registerTemplate("NWH Player Trucks/Player" + std::to_string(i), [](GameObject& root) {
      TruckSpec spec;
      spec.engineSound = false;
      VehicleSetup::addTruck(root, spec);
      root.tag = "Player";
      // Gives each wheel found one dust child, in kWheelNames order. The opponents' templates
      // below add none, which the wheel-dust test relies on.
      for (const char* w : VehicleController::kWheelNames)
        if (Transform* t = root.transform().find(w)) content::node("SurfaceParticles", t);
    });
  for (int i = 0; i < opponents; ++i)
    Resources::registerTemplate("NWH Player Trucks AI/Player" + std::to_string(i), [](GameObject& root) {
      TruckSpec spec;
      spec.engineSound = false;
      spec.input = VehicleInputSource::None;
      VehicleSetup::addTruck(root, spec);
      root.tag = "AITruck";
    });
}

// The race has started: the race screen shows its race display, which is off until the race start.
inline bool raceDisplayShown() {
  UIManager* u = UIManager::instance.get();
  return u && u->gamePlayPanel && u->gamePlayPanel->activeSelf();
}

// The race clock as the race screen shows it ("01 :30"): whole minutes and seconds.
struct ShownClock {
  int minutes = -1, seconds = -1;
};
// Reads the text with sscanf, where %d is decimal despite leading zeros: "010 :0" gives 10 and 0.
// An empty text, as before the race start, leaves both at -1, and the stunt countdown's "89" fills
// minutes alone.
inline ShownClock shownClock() {
  ShownClock c;
  if (UIManager* u = UIManager::instance.get(); u && u->timerText)
    std::sscanf(u->timerText->text.c_str(), "%d :%d", &c.minutes, &c.seconds);
  return c;
}

// A headless world with physics and silent audio; the game's statics start clear, as in a new run.
struct RaceKit {
  // 50 steps a second, which the step counts in the tests are built on.
  TestWorld world{0.02};
  // Borrowed: ownership goes to Services, so use this just while the kit is alive.
  FakeAds* ads = nullptr;

  RaceKit() {
    auto& e = world.engine();
    e.addModule(std::make_unique<PhysicsWorld>());
    e.addModule(std::make_unique<AudioSystem>(AudioOutput::Silent));
    auto fake = std::make_unique<FakeAds>();
    ads = fake.get();
    Services::setAdvertising(std::move(fake));
    Analytics::clearMemory();
    Time::setTimeScale(1.0f);
    content::resetGameStatics();
    registerTruckTemplates();
    // A bare garage under its build index, so that leaving a race has a scene to load.
    SceneList::add(4, "1Garage", [] { content::node("Garage"); });
  }
  ~RaceKit() { Services::reset(); }

  // Makes a virtual camera with its finder on one object and stores it in the manager's field.
  // Returning the object lets the caller switch it off in the same line.
  static GameObject& camera(const char* name, Ref<GameObject>& slot) {
    GameObject& o = content::node(name);
    auto* v = o.addComponent<VirtualCamera>();
    auto* f = o.addComponent<CameraTargetFinder>();
    f->MainVCam = Ref<VirtualCamera>(v);
    slot = Ref<GameObject>(o);
    return o;
  }

  static Ref<Text> text(const char* name, GameObject& parent) {
    return Ref<Text>(content::node(name, parent).addComponent<Text>());
  }
  // Off from the start, so a panel found active later was opened by the code under test.
  static Ref<GameObject> panel(const char* name, GameObject& parent) {
    GameObject& p = content::node(name, parent);
    p.setActive(false);
    return Ref<GameObject>(p);
  }

  // Builds the level scene and returns its race manager and race screen (woken, not yet started).
  // The scene stays registered, so the race manager's own reloads build it again.
  LevelScene loadLevel(const LevelOptions& opt = {}, std::function<void(GameManager&)> extra = {}) {
    // opt and extra are captured by value, since the registered builder runs again on a reload,
    // when loadLevel has returned and its arguments are gone.
    world.load(
        [opt, extra] {
          content::box("Ground", content::node("World"), {0, -0.5f, 0}, {4000, 1, 400}, Vec4(0.4f));
          if (opt.ads) content::node("Ads").addComponent<AdsManager>();
          if (opt.sound) addSoundService(content::node("SoundManager"));
          GameObject& screen = content::node("RaceScreen");
          auto* ui = screen.addComponent<UIManager>();
          ui->victoryPanel = panel("victoryPanel", screen);
          ui->defeatPanel = panel("defeatPanel", screen);
          ui->completePanel = panel("completePanel", screen);
          ui->failPanel = panel("failPanel", screen);
          ui->startPointAnimPanel = Ref<GameObject>(content::node("startPointAnimPanel", screen));
          ui->gamePlayPanel = panel("gamePlayPanel", screen);
          ui->controlsPanel = panel("controlsPanel", screen);
          ui->pausePanel = panel("pausePanel", screen);
          ui->LoadingPanel = panel("LoadingPanel", screen);
          ui->RaceTimeWinText = text("RaceTimeWinText", screen);
          ui->ColCoinWinText = text("ColCoinWinText", screen);
          ui->RaceBonusWinText = text("RaceBonusWinText", screen);
          ui->TotalWinText = text("TotalWinText", screen);
          ui->RaceTimeLoseText = text("RaceTimeLoseText", screen);
          ui->RaceBonusLoseText = text("RaceBonusLoseText", screen);
          ui->ColCoinLoseText = text("ColCoinLoseText", screen);
          ui->TotalLoseText = text("TotalLoseText", screen);
          if (opt.raceNumber) ui->raceNoText = text("raceNoText", screen);
          ui->timerText = text("timerText", screen);
          ui->loaderText = text("loaderText", screen);
          ui->loaderImage = Ref<Image>(content::node("loaderImage", screen).addComponent<Image>());

          GameObject& root = content::node("GameManager");
          auto* gm = root.addComponent<GameManager>();
          gm->AITrucksCount = opt.aiTrucksCount;
          camera("MainCamera", gm->mainCamera);
          camera("CompleteCamera", gm->completeCamera).setActive(false);
          camera("CompleteCamPlayer", gm->completeCamPlayer).setActive(false);
          camera("JumpCamera", gm->jumpCamera).setActive(false);
          camera("CoinPickCamera", gm->coinPickCamera).setActive(false);
          gm->theme1Environment = Ref<GameObject>(content::node("Theme1Env", nullptr, {7, 7, 7}));
          gm->theme2Environment1 = Ref<GameObject>(content::node("Theme2Env1", nullptr, {7, 7, 7}));
          gm->theme2Environment2 = Ref<GameObject>(content::node("Theme2Env2", nullptr, {7, 7, 7}));
          gm->theme3Environment = Ref<GameObject>(content::node("Theme3Env", nullptr, {7, 7, 7}));
          gm->theme2Environment1->setActive(false);
          gm->theme2Environment2->setActive(false);
          gm->coinsText = text("CoinsText", screen);
          gm->StuntTimeOutPanel = panel("StuntTimeOutPanel", screen);
          for (int i = 0; i < opt.levels; ++i) {
            // Levels stand 60 apart along x, so level 3 is at 180. The opponent starts 6 to the
            // side of the player and the finish lies 40 ahead.
            const float x = 60.0f * static_cast<float>(i);
            GameObject& level = content::node("Level " + std::to_string(i), nullptr, {x, 0, 0});
            // The level arrays run in parallel: index i in each belongs to level i, so a pass must
            // add one entry to all four.
            gm->levelsArr.emplace_back(level);
            gm->startPointArr.emplace_back(content::node("Start", level, {0, 0.2f, 0}));
            gm->AIStartPointArr.emplace_back(content::node("AIStart", level, {6, 0.2f, 0}).transform());
            GameObject& finish = content::node("Finish", level, {0, 1, 40});
            finish.addComponent<BoxCollider>()->setTrigger(true);
            finish.addComponent<endpoint>();
            // Off until something switches it on, so a truck cannot set off the finish before
            // that.
            finish.setActive(false);
            gm->endPointTriggers.push_back({{Ref<GameObject>(finish)}});
          }
          // Runs last, with the manager's fields filled, so a test can change them; on a reload it
          // runs again.
          if (extra) extra(*gm);
        },
        opt.sceneName, opt.buildIndex);
    return {GameManager::instance.get(), UIManager::instance.get()};
  }
};

}  // namespace racetest
