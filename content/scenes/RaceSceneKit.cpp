#include "content/scenes/RaceSceneKit.h"

#include <algorithm>
#include <cmath>

#include "benchmark/FPSCounter.h"
#include "benchmark/KeepScreenAwake.h"
#include "content/build/Builder.h"
#include "content/build/CameraClearance.h"
#include "content/build/UiBuilder.h"
#include "content/scenes/IntroHandOver.h"
#include "content/scenes/RaceScreen.h"
#include "content/scenes/TierEvents.h"
#include "content/sounds/GameSounds.h"
#include "content/templates/Effects.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/SoundManager.h"
#include "race/GameManager.h"
#include "race/UIManager.h"
#include "race/cameras/CameraTargetFinder.h"
#include "race/cameras/CinemachineShake.h"
#include "race/cameras/ClearViewCamera.h"
#include "race/intro/MatrixBlender.h"
#include "race/intro/PerspectiveSwitcher.h"
#include "race/intro/StartCutsceneManager.h"

using namespace engine;
namespace ui = content::ui;

namespace content::scenes {
namespace {

GameObject& raceCamera(std::string name, Vec3 offset, int priority, BindingMode binding, bool active) {
  GameObject& o = node(std::move(name));
  auto* cam = o.addComponent<VirtualCamera>();
  cam->priority = priority;
  cam->followOffset = offset;
  cam->bindingMode = binding;
  cam->damping = Vec3(0.4f, 0.6f, 0.5f);
  cam->lens.fieldOfView = 55.0f;
  cam->lens.farClipPlane = 1500.0f;
  auto* finder = o.addComponent<CameraTargetFinder>();
  finder->MainVCam = Ref<VirtualCamera>(cam);
  o.setActive(active);
  return o;
}

}  // namespace

SoundManager& buildSoundManager(AudioClipPtr theme1Music) {
  GameObject& o = node("SoundManager");
  const auto& l = sounds::library();
  auto* effects = o.addComponent<AudioSource>();
  effects->setPlayOnAwake(false);
  GameObject& musicObj = node("Music", o);
  auto* music = musicObj.addComponent<AudioSource>();
  music->setPlayOnAwake(false);
  auto* sm = o.addComponent<SoundManager>();
  // Every scene with the audio service watches its frame rate and keeps the screen awake.
  o.addComponent<FPSCounter>();
  node("KeepScreenAwake").addComponent<KeepScreenAwake>();
  sm->soundSource = Ref<AudioSource>(effects);
  sm->musicSource = Ref<AudioSource>(music);
  sm->clickBtnSound = l.click;
  sm->closeBtnSound = l.close;
  sm->startBtnSound = l.start;
  sm->countingCoinSound = l.countingCoin;
  sm->coinPickUpSound = l.coinPickUp;
  sm->newtruckUnlockSound = l.truckUnlock;
  sm->panelMoveSound = l.panelMove;
  sm->landingScreenMusic = l.landingMusic;
  sm->theme1BgMusic = theme1Music ? std::move(theme1Music) : l.theme1Music;
  sm->theme2BgMusic = l.theme2Music;
  sm->theme3BgMusic = l.theme3Music;
  sm->defeatMusic = l.defeatMusic;
  sm->victoryMusic = l.victoryMusic;
  return *sm;
}

RaceScene buildRaceScene(const RaceSceneSpec& spec) {
  RaceScene scene;
  effects::registerTemplates();
  scene.assets = {effects::coinPickup(), effects::fireworkBurst(), effects::fireworkRocket(), spec.track};
  applyLook(spec.look);

  GameObject& camObj = node("Main Camera", nullptr, Vec3(0, 5, -10));
  camObj.tag = "MainCamera";
  auto* cam = camObj.addComponent<Camera>();
  cam->farClipPlane = 1500.0f;
  cam->backgroundColor = spec.look.horizon;
  auto* brain = camObj.addComponent<CameraBrain>();
  brain->defaultBlend.time = 1.2f;
  // Shots on the far side of a truck, or taken in slow motion, cut in: a blend would sweep through the
  // truck, or crawl along at the slowed time.
  const BlendDefinition cut{BlendStyle::Cut, 0.0f};
  for (const char* to : {"MainVCam", "JumpCam", "CoinCam", "CompleteCamPlayer", "CompleteCamAI", "IntroCam2",
                         "HandOverFollowCam", "CelebrationCam"})
    brain->customBlends.push_back({std::string(CustomBlend::kAnyCamera), to, cut});
  camObj.addComponent<AudioListener>();

  GameObject& main = raceCamera("MainVCam", {0, 4.2f, -9.5f}, 10, BindingMode::LockToTargetOnAssign, false);
  CameraNoise noise;
  noise.amplitudeGain = 0.0f;
  main.getComponent<VirtualCamera>()->noise = noise;
  // Walls, ramps, the road over a crest and the other truck pull the chase camera in towards its truck.
  const CameraPullIn pullIn = physicalPullIn();
  main.getComponent<VirtualCamera>()->pullIn = pullIn;
  main.addComponent<CinemachineShake>();
  GameObject& jump = raceCamera("JumpCam", {0, 3, -6}, 20, BindingMode::WorldSpace, false);
  jump.getComponent<VirtualCamera>()->dolly = TrackedDolly{};
  jump.getComponent<VirtualCamera>()->dolly->autoDolly = true;
  // Beside and above their truck, higher than the walls and the other truck, so neither is ever
  // around the camera.
  GameObject& coin = raceCamera("CoinCam", {5, 5.5f, 3}, 20, BindingMode::LockToTargetWithWorldUp, false);
  GameObject& completeAi = raceCamera("CompleteCamAI", {5, 4.2f, 4}, 25, BindingMode::LockToTargetWithWorldUp, false);
  GameObject& completePlayer =
      raceCamera("CompleteCamPlayer", {-5, 4.2f, 4}, 25, BindingMode::LockToTargetWithWorldUp, false);
  // They stand where their truck is in plain sight as they come on, and are pulled in front of a wall
  // that the truck rolls towards afterwards.
  for (GameObject* side : {&coin, &completeAi, &completePlayer}) {
    side->getComponent<VirtualCamera>()->pullIn = pullIn;
    side->addComponent<ClearViewCamera>();
  }

  buildSoundManager(spec.theme1Music);
  RaceScreen screen = buildRaceScreen(spec.stuntMap);

  GameObject& gmObj = node("GameManager");
  auto* gm = gmObj.addComponent<GameManager>();
  gm->mainCamera = Ref<GameObject>(main);
  gm->jumpCamera = Ref<GameObject>(jump);
  gm->coinPickCamera = Ref<GameObject>(coin);
  gm->completeCamera = Ref<GameObject>(completeAi);
  gm->completeCamPlayer = Ref<GameObject>(completePlayer);
  gm->coinsText = Ref<Text>(screen.coinsText);
  if (screen.stuntTimeOutPanel) {
    GameObject& timeout = *screen.stuntTimeOutPanel;
    gm->StuntTimeOutPanel = Ref<GameObject>(timeout);
    // More time is bought with an advert; without one the run can start again or go home.
    ui::button("watchAdToGetTime", timeout, "MORE TIME  +90 s", {0.5f, 0.5f}, {0, 0}, {620, 140}, rgb(40, 170, 70),
               [gm] { gm->watchAdToGetTime(); }, gm);
    ui::button("RestartCutscene", timeout, "RESTART", {0.5f, 0.5f}, {-170, 190}, {300, 110}, rgb(40, 110, 210),
               [gm] { gm->RestartCutscene(); }, gm);
    UIManager* u = screen.ui;
    ui::button("HomeBtn", timeout, "HOME", {0.5f, 0.5f}, {170, 190}, {300, 110}, rgb(90, 90, 100), [u] { u->Home(); }, u);
  }
  scene.manager = gm;
  scene.ui = screen.ui;
  scene.levels = &node("Levels");

  // The device's tier: low-tier devices draw less far (their quality level's draw distance), so their
  // fog closes in to hide where the scenery stops.
  auto fogTo = [](float share) {
    return [share] {
      auto& rs = RenderSettings::current();
      rs.fogStart *= share;
      rs.fogEnd *= share;
    };
  };
  gm->benchmarkEvaluator = Ref<GameObject>(buildTierEvaluator("BenchmarkEvaluator", gmObj, {fogTo(0.6f), fogTo(0.8f), {}}));

  scene.playerCamera = Ref<VirtualCamera>(main.getComponent<VirtualCamera>());
  scene.fadeImage = Ref<Image>(screen.fadeImage);
  scene.skipButton = Ref<Button>(screen.skipButton);
  return scene;
}

namespace {
// How far up the track (at `lateral`, up to `wanted`) a camera can stand and still see each of the
// points at the start over the road alone: every straight line back stays inside `edge`.
float clearSight(const TrackPath& path, float lateral, float wanted, std::initializer_list<Vec2> starts, float edge) {
  for (float s = wanted; s > 20.0f; s -= 5.0f) {
    bool clear = true;
    for (Vec2 start : starts) {
      const Vec3 a = path.point(start.x, start.y), b = path.point(s, lateral);
      for (float t = 0.05f; t < 1.0f && clear; t += 0.05f) {
        const float along = start.x + (s - start.x) * t;
        clear = std::abs(glm::dot(a + (b - a) * t - path.point(along), path.right(along))) < edge;
      }
    }
    if (clear) return s;
  }
  return 20.0f;
}

GameObject& virtualShot(const char* name, GameObject& parent, Vec3 at, Vec3 look) {
  GameObject& o = node(name, parent);
  o.transform().setPosition(at);
  o.transform().lookAt(look);
  auto* v = o.addComponent<VirtualCamera>();
  v->priority = 15;
  v->bindingMode = BindingMode::WorldSpace;
  v->followOffset = at;
  v->lens.farClipPlane = 1500.0f;
  // Zoomed so that about 18 m across the start fill the frame, however far up the road it stands.
  const float distance = std::max(glm::length(look - at), 1.0f);
  const float halfAcross = std::atan(9.0f / distance * 9.0f / 16.0f);
  v->lens.fieldOfView = std::clamp(glm::degrees(2.0f * halfAcross), 12.0f, 55.0f);
  return o;
}

// The intro's shots, each framing both trucks at the start: a low one from up the straight (on levels
// with an intro truck, the hand-over's first shot instead), a wide orthographic overview that eases
// into perspective as it goes live, and one facing the trucks.
void buildIntro(const RaceScene& scene, GameObject& level, const TrackRecipe& recipe, const TrackPath& path, Vec3 origin) {
  GameObject& intro = node("Intro", level);
  auto* cut = intro.addComponent<StartCutsceneManager>();
  const float start = 6.0f;
  const Vec3 trucks = origin + path.point(start) + Vec3(0, 1.0f, 0);  // between the two start points
  const Vec3 fwd = path.forward(start), right = path.right(start);

  GameObject* first = nullptr;
  if (recipe.introTruck) {
    first = buildIntroHandOver(scene, level, path, origin).firstCamera;
  } else {
    const float ahead = clearSight(path, 3.0f, 55.0f, {{start, -3.2f}, {start, 3.2f}}, recipe.roadWidth * 0.5f - 0.5f);
    first = &virtualShot("IntroCam0", intro, origin + path.point(ahead, 3.0f) + Vec3(0, 2.6f, 0), trucks);
  }

  GameObject& over = node("IntroCam1", intro);
  over.transform().setPosition(trucks - fwd * 26.0f - right * 22.0f + Vec3(0, 30.0f, 0));
  over.transform().lookAt(trucks + fwd * 14.0f);
  auto* overCam = over.addComponent<Camera>();
  overCam->depth = 5;
  overCam->farClipPlane = 1500.0f;
  over.addComponent<MatrixBlender>();
  over.addComponent<PerspectiveSwitcher>();

  GameObject& front = virtualShot("IntroCam2", intro, trucks + fwd * 15.0f + Vec3(0, 1.4f, 0), trucks);

  cut->cameras = {Ref<GameObject>(*first), Ref<GameObject>(over), Ref<GameObject>(front)};
  cut->cameraActiveTimes = {recipe.introTruck ? 8.0f : 3.0f, 3.0f, 2.5f};
  cut->playerCamera = scene.playerCamera;
  cut->fadeImage = scene.fadeImage;
  cut->skipButton = scene.skipButton;
}
}  // namespace

void addLevel(RaceScene& scene, const TrackRecipe& recipe, Vec3 origin, std::function<void(const BuiltTrack&)> scenery) {
  GameManager& gm = *scene.manager;
  // The race manager's lists hold the level from the start; what they hold inside it is filled in
  // when it is built, at its first switch-on, before anything reads it.
  GameObject& root = buildTrackLater(
      recipe, *scene.levels, origin, scene.assets,
      [scene, recipe, origin, scenery = std::move(scenery), manager = Ref<GameManager>(gm)](const BuiltTrack& t) {
        if (!manager) return;  // the scene is going
        RaceScene s = scene;
        s.manager = manager.get();
        buildIntro(s, *t.root, recipe, *t.path, origin);
        GameManager::EndPointTriggers ends;
        for (GameObject* f : t.finishTriggers) ends.levelEndPointTriggers.push_back(Ref<GameObject>(f));
        // The stunt map lists its one level under every index.
        for (std::size_t i = 0; i < manager->levelsArr.size(); ++i) {
          if (manager->levelsArr[i].get() != t.root) continue;
          if (i < manager->startPointArr.size()) manager->startPointArr[i] = Ref<GameObject>(t.startPoint);
          if (i < manager->AIStartPointArr.size()) manager->AIStartPointArr[i] = Ref<Transform>(t.aiStartPoint->transform());
          if (i < manager->endPointTriggers.size()) manager->endPointTriggers[i] = ends;
        }
        if (scenery) scenery(t);
      });
  gm.levelsArr.push_back(Ref<GameObject>(root));
  gm.startPointArr.emplace_back();
  gm.AIStartPointArr.emplace_back();
  gm.endPointTriggers.emplace_back();
}

}  // namespace content::scenes
