// "DemoScene": the first start's guided opening. Two takes over the arena, a crate to push with a
// swipe, an open button that blows it apart around the player's new truck, and a gas button that
// lets both trucks go into a short race whose results lead on to the garage.
#include <cmath>

#include "common/Objects.h"
#include "content/Content.h"
#include "content/build/Builder.h"
#include "content/build/UiBuilder.h"
#include "content/scenes/RaceSceneKit.h"
#include "content/scenes/Scenes.h"
#include "content/templates/Effects.h"
#include "content/textures/SurfaceTextures.h"
#include "content/tracks/TrackPath.h"
#include "engine/anim/Timeline.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/DollyPath.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "race/GameManager.h"
#include "race/UIManager.h"
#include "race/demo/DOTweenHelper.h"
#include "race/demo/DemoLevelManager.h"

using namespace engine;
namespace ui = content::ui;

namespace content::scenes {
namespace {

using V = Vec2;

TrackRecipe demoTrack() {
  TrackRecipe r;
  r.name = "DemoTrack";
  r.path = {V(0, 0), V(0, 70), V(18, 140), V(10, 210), V(-8, 270), V(0, 320)};
  r.roadWidth = 16.0f;
  r.bumpHeight = 0.15f;
  r.hills = {{95, 1.2f, 36}};
  r.ramps = {{170, 10, 1.8f, 0, 0}};
  r.patches = {{Surface::Mud, 225, 245}};
  r.coins = {{40, 6, 5, 0}, {190, 5, 5, 0}};
  r.fireworks = {120, 300};
  // A first race a newcomer can win: the opponent slows right down for every bend.
  r.brakes = {{60, 40}, {130, 40}, {200, 40}, {255, 40}};
  return r;
}

// Demo-only sounds: a crowd that swells and fades, and the crate's blast.
struct DemoSounds {
  AudioClipPtr cheerShort, cheerLong, blast;
};

const DemoSounds& demoSounds() {
  static const DemoSounds sounds = [] {
    Synth s(22050, 11);
    auto crowd = [&s](const char* name, float seconds) {
      Synth::Tone t;
      t.wave = Synth::Wave::Noise;
      t.seconds = seconds;
      t.volume = 0.5f;
      t.envelope = {seconds * 0.25f, 0.0f, 1.0f, seconds * 0.4f};
      auto v = s.tone(t);
      Synth::highPass(v, 0.5f);
      Synth::lowPass(v, 0.5f);
      for (int i = 0; i < static_cast<int>(seconds * 3); ++i) {  // whistles over the roar
        Synth::Tone w;
        w.wave = Synth::Wave::Sine;
        w.frequency = 1400.0f + 150.0f * static_cast<float>(i % 4);
        w.endFrequency = w.frequency * 1.4f;
        w.seconds = 0.25f;
        w.volume = 0.12f;
        s.mix(v, s.tone(w), 0.3f + static_cast<float>(i) * 0.33f);
      }
      Synth::normalize(v, 0.7f);
      return s.clip(name, v);
    };
    DemoSounds d;
    d.cheerShort = crowd("CrowdCheerShort", 1.5f);
    d.cheerLong = crowd("CrowdCheerLong", 5.0f);
    Synth::Tone boom;
    boom.wave = Synth::Wave::Sine;
    boom.frequency = 110.0f;
    boom.endFrequency = 35.0f;
    boom.seconds = 0.8f;
    boom.volume = 0.8f;
    auto v = s.tone(boom);
    Synth::Tone crack = boom;
    crack.wave = Synth::Wave::Noise;
    crack.seconds = 0.5f;
    auto c = s.tone(crack);
    Synth::lowPass(c, 0.3f);
    s.mix(v, c, 0.0f, 0.7f);
    Synth::normalize(v, 0.85f);
    d.blast = s.clip("CrateBlast", v);
    return d;
  }();
  return sounds;
}

GameObject& hidden(GameObject& o) {
  o.setActive(false);
  return o;
}

// Fades the widgets of `o` down and up again (`loops` runs; -1 for ever).
void blink(GameObject& o, float seconds, int loops) {
  auto* t = o.addComponent<Tween>();
  t->property = TweenProperty::Alpha;
  t->from = {1, 0, 0, 0};
  t->to = {0.25f, 0, 0, 0};
  t->duration = seconds;
  t->loops = loops;
  t->loopType = LoopType::Yoyo;
}

// A scripted take: a camera riding a path while it looks at `look`; `atEnd` runs when it is over.
GameObject& take(const char* name, std::vector<Vec3> path, Vec3 look, float seconds, std::function<void()> atEnd,
                 Object& owner) {
  GameObject& t = node(name);
  GameObject& pathObj = node(std::string(name) + "Path", t);
  auto* dolly = pathObj.addComponent<DollyPath>();
  for (Vec3 p : path) dolly->waypoints.push_back({p});
  GameObject& target = node(std::string(name) + "Look", t, look);
  GameObject& camObj = node(std::string(name) + "Cam", t);
  auto* cam = camObj.addComponent<VirtualCamera>();
  cam->priority = 20;
  cam->lookAt = Ref<Transform>(target.transform());
  cam->lens.fieldOfView = 50.0f;
  cam->lens.farClipPlane = 1500.0f;
  cam->dolly = TrackedDolly{Ref<DollyPath>(dolly), 0.0f, PathUnits::Normalized};
  auto* timeline = t.addComponent<Timeline>();
  Ref<VirtualCamera> camRef(cam);
  timeline->addControlClip({0.0f, seconds}, [camRef, seconds](float at) {
    if (camRef) camRef->dolly->pathPosition = smoothStep(0.0f, 1.0f, at / seconds);
  });
  timeline->addSignal(seconds).signal.bind(owner, std::move(atEnd));
  return hidden(t);
}

// Stands with a cheering crowd along both sides of the start plaza.
void arena(GameObject& parent, const TrackPath& path, const TrackLook& look) {
  GameObject& env = node("Arena", parent);
  GameObject& ground = box("Ground", env, {0, -0.5f, 150}, {600, 1, 700}, look.ground ? look.ground : lit(rgb(214, 176, 120)));
  ground.layer = kGroundLayer;
  for (float side : {-1.0f, 1.0f}) {
    triggerBox("EdgeX", env, {side * 298, 10, 150}, {4, 24, 700}).getComponent<BoxCollider>()->setTrigger(false);
    triggerBox("EdgeZ", env, {0, 10, 150 + side * 348}, {600, 24, 4}).getComponent<BoxCollider>()->setTrigger(false);
  }
  const Vec4 shirts[] = {rgb(220, 60, 50), rgb(50, 120, 220), rgb(240, 200, 40), rgb(60, 170, 80), rgb(240, 240, 240)};
  for (float side : {-1.0f, 1.0f}) {
    Vec3 at = path.point(25.0f, side * 17.0f);
    GameObject& stand = node("Stand", env, at, lookRotation(path.forward(25.0f)));
    for (int row = 0; row < 4; ++row) {
      box("Step", stand, {side * row * 1.6f, row * 1.0f + 0.5f, 0}, {1.6f, 1.0f, 40.0f}, rgb(120, 120, 130), Solid::Static);
      for (int seat = 0; seat < 18; ++seat)
        box("Fan", stand, {side * row * 1.6f, row * 1.0f + 1.45f, -19.0f + seat * 2.2f}, {0.5f, 0.9f, 0.5f},
            shirts[(row * 7 + seat * 3) % 5], Solid::None);
    }
  }
  for (int i = 0; i < 8; ++i) {
    Vec3 at{(i % 2 ? 1.0f : -1.0f) * (180.0f + 20.0f * static_cast<float>(i)), 0, 40.0f + 70.0f * static_cast<float>(i)};
    Vec3 size{60, 30.0f + 5.0f * static_cast<float>(i % 3), 55};
    box("Mesa", env, at + Vec3(0, size.y * 0.5f, 0), size, rgb(190, 110, 70), Solid::None, euler(0, 20.0f * i, 0));
  }
}

struct Crate {
  GameObject* pushed = nullptr;  // closed crate under its cloth: slides in with the swipe
  GameObject* cloth = nullptr;
  GameObject* open = nullptr;    // its walls and lid around the start point, blown off by the tap
  std::vector<Ref<GameObject>> sides;
};

// The gift crate: 4.2 m wide, 3 m high, 6.4 m long, so a truck fits inside with room to spare.
Crate crate(GameObject& parent, Vec3 from, Vec3 to, Quat heading) {
  const Vec4 wood = rgb(176, 124, 70), band = rgb(210, 40, 40), clothColour = rgb(230, 200, 60);
  Crate c;
  c.pushed = &node("Crate", parent, from, heading);
  GameObject& closed = node("ClosedCrate", *c.pushed);
  box("Box", closed, {0, 1.5f, 0}, {4.2f, 3.0f, 6.4f}, wood, Solid::None);
  box("Ribbon", closed, {0, 1.5f, 0}, {0.5f, 3.05f, 6.45f}, band, Solid::None);
  box("Ribbon", closed, {0, 1.5f, 0}, {4.25f, 3.05f, 0.5f}, band, Solid::None);
  c.cloth = &node("ClothSolver", *c.pushed);
  box("Drape", *c.cloth, {0, 3.08f, 0}, {4.6f, 0.06f, 6.8f}, clothColour, Solid::None);
  for (float side : {-1.0f, 1.0f})
    box("Fold", *c.cloth, {side * 2.28f, 2.3f, 0}, {0.05f, 1.6f, 6.8f}, clothColour, Solid::None, euler(0, 0, side * 6.0f));

  c.open = &hidden(node("OpenCrate", parent, to, heading));
  struct Panel {
    const char* name;
    Vec3 at, size;
  } panels[] = {{"Left", {-2.05f, 1.5f, 0}, {0.1f, 3.0f, 6.4f}}, {"Right", {2.05f, 1.5f, 0}, {0.1f, 3.0f, 6.4f}},
                {"Front", {0, 1.5f, 3.15f}, {4.2f, 3.0f, 0.1f}},  {"Back", {0, 1.5f, -3.15f}, {4.2f, 3.0f, 0.1f}},
                {"Lid", {0, 3.05f, 0}, {4.2f, 0.1f, 6.4f}}};
  for (const auto& p : panels) {
    GameObject& side = box(std::string("Side") + p.name, *c.open, p.at, p.size, wood, Solid::Static);
    box("Band", side, Vec3(0.0f), Vec3(1.02f, 0.15f, 1.02f), band, Solid::None);
    c.sides.emplace_back(side);
  }
  return c;
}

void buildDemo() {
  const TrackLook track = desertTrackLook();
  RaceScene scene = buildRaceScene({.look = desertLook(), .track = track});
  GameManager& gm = *scene.manager;
  gm.demoLevel = true;
  gm.gameObject().setActive(false);  // the crate's opening switches the race on
  UIManager& raceUi = *scene.ui;
  raceUi.setEnabled(false);
  // No intro cutscene here: its cover, skip button and get-ready banner stay away.
  scene.fadeImage->gameObject().setActive(false);
  scene.skipButton->gameObject().setActive(false);
  ::setActive(raceUi.startPointAnimPanel, false);

  const TrackRecipe recipe = demoTrack();
  const TrackPath path(recipe);
  BuiltTrack t = buildTrack(recipe, *scene.levels, Vec3(0.0f), scene.assets);
  gm.levelsArr.emplace_back(*t.root);
  gm.startPointArr.emplace_back(*t.startPoint);
  gm.AIStartPointArr.emplace_back(t.aiStartPoint->transform());
  GameManager::EndPointTriggers ends;
  for (GameObject* f : t.finishTriggers) ends.levelEndPointTriggers.emplace_back(*f);
  gm.endPointTriggers.push_back(std::move(ends));
  arena(*t.root, path, track);
  gm.benchmarkEvaluator = Ref<GameObject>(hidden(node("BenchmarkEvaluator")));

  GameObject& managerObj = node("DemoLevelManager");
  auto* demo = managerObj.addComponent<DemoLevelManager>();
  const Quat heading = lookRotation(path.forward(14.0f));
  const Vec3 startAt = path.point(14.0f, 0.0f);
  GameObject& playerStart = node("DemoStartPosition", nullptr, startAt + Vec3(0, 0.6f, 0), heading);
  GameObject& aiStart = node("DemoStartPositionAI", nullptr, path.point(4.0f, 5.2f) + Vec3(0, 0.6f, 0), heading);
  demo->demoStartPosition = Ref<Transform>(playerStart.transform());
  demo->demoStartPositionAI = Ref<Transform>(aiStart.transform());
  demo->gameManagerScript = Ref<GameObject>(gm.gameObject());
  demo->uiManager = Ref<UIManager>(&raceUi);
  demo->mainVCam = gm.mainCamera;
  demo->gamePlayCanvas = raceUi.gamePlayPanel;
  demo->mobileControlCanvas = raceUi.controlsPanel;

  // The crate slides in from the right of the plaza onto the start (left on the screen).
  const Vec3 crateFrom = path.point(14.0f, 5.6f), crateTo = startAt;
  Crate box = crate(*t.root, crateFrom, crateTo, heading);
  demo->targetObject = Ref<Transform>(box.pushed->transform());
  demo->targetPosition = crateTo;
  demo->moveSpeed = 5.0f;
  demo->openBoxToDisable = Ref<GameObject>(box.pushed->transform().find("ClosedCrate")->gameObject());
  demo->clothSolver = Ref<GameObject>(*box.cloth);
  demo->openBoxToEnable = Ref<GameObject>(*box.open);
  demo->boxSides = box.sides;
  // The walls get bodies of 1 kg when they are blown, so a small blast sends them flying.
  demo->explosionForce = 22.0f;
  demo->explosionRadius = 6.0f;
  demo->upwardsModifier = 0.5f;
  demo->explosionCenter = crateTo + Vec3(0, 0.8f, 0);

  effects::Burst rain{rgb(255, 230, 120), 2.0f, 0.35f, 3.5f, 90.0f, true, 0.15f, 60.0f, 400};
  auto& rainFx = effects::particles("ConfettiRain", *t.root, rain, crateTo + Vec3(0, 9, 0), euler(90, 0, 0));
  rainFx.coneRadius = 6.0f;
  demo->confettiRain = Ref<GameObject>(hidden(rainFx.gameObject()));
  GameObject& firework = hidden(node("ConfettiFirework", *t.root, crateTo + Vec3(0, 2, 0)));
  const Vec4 colours[] = {rgb(255, 80, 60), rgb(80, 180, 255), rgb(255, 220, 60), rgb(120, 255, 120)};
  for (int i = 0; i < 4; ++i)
    effects::particles("Burst" + std::to_string(i), firework,
                       {colours[i], 11.0f + 2.0f * i, 0.45f, 1.8f, 220.0f, false, 0.5f, 70.0f, 160}, Vec3(0.0f),
                       euler(-90, 0, 0));
  demo->confettiFirework = Ref<GameObject>(firework);

  // Sounds sit on objects of their own: the manager's object is switched off at the gas button.
  const DemoSounds& sounds = demoSounds();
  demo->audioSource = Ref<AudioSource>(node("CrowdAudio").addComponent<AudioSource>());
  demo->audioSource1 = Ref<AudioSource>(node("CrateAudio").addComponent<AudioSource>());
  demo->audioSource->setPlayOnAwake(false);
  demo->audioSource1->setPlayOnAwake(false);
  demo->crowdCheerShort = sounds.cheerShort;
  demo->crowdCheerLong = sounds.cheerLong;
  demo->crateBlast = sounds.blast;

  // The opening's own camera: behind the plaza, the crate's slide across the middle of the view.
  const Vec3 behind = startAt - path.forward(0.0f) * 16.0f + path.right(0.0f) * 2.0f;
  GameObject& opening = node("OpeningCam", nullptr, behind + Vec3(0, 5.5f, 0));
  opening.transform().lookAt(startAt + Vec3(2.5f, 1.0f, 0));
  auto* openingCam = opening.addComponent<VirtualCamera>();
  openingCam->priority = 12;
  openingCam->lens.fieldOfView = 52.0f;
  openingCam->lens.farClipPlane = 1500.0f;
  demo->cameraBrainDisable = Ref<GameObject>(opening);

  // The opening's screens, above the race screen.
  GameObject& canvas = ui::canvas("DemoCanvas", 20);
  GameObject& black = ui::panel("BlackImage", canvas, rgb(0, 0, 0), true);
  demo->blackImage = Ref<GameObject>(black);
  GameObject& swipe = hidden(ui::rect("SwipeLeftText", canvas, {0.5f, 1.0f}, {0, -140}, {1400, 160}));
  ui::label("SwipeLabel", swipe, "<<  SWIPE LEFT TO PUSH THE CRATE", 70, {0.5f, 0.5f}, {0, 0}, {1400, 120}, rgb(255, 230, 90));
  blink(swipe, 0.35f, -1);
  demo->swipeLeftText = Ref<GameObject>(swipe);

  // Take one sweeps down the track to the plaza; take two closes in on the crate; take three circles
  // the opened crate while the truck stands revealed.
  const Vec3 far = path.point(150.0f);
  demo->take01 = Ref<GameObject>(take(
      "Take01", {far + Vec3(40, 45, 0), path.point(90.0f, 30.0f) + Vec3(0, 28, 0), path.point(40.0f, -20.0f) + Vec3(0, 14, 0)},
      startAt + Vec3(0, 1, 0), 4.0f,
      [demo] {
        demo->DisableTake01();
        ::setActive(demo->take02, true);
      },
      *demo));
  demo->take02 = Ref<GameObject>(take(
      "Take02", {path.point(-8.0f, -10.0f) + Vec3(0, 9, 0), path.point(2.0f, 0.0f) + Vec3(0, 6, 0)}, crateFrom + Vec3(0, 1.5f, 0),
      3.0f,
      [demo] {
        demo->DisableTake02();
        ::setActive(demo->swipeLeftText, true);
      },
      *demo));
  demo->take03 = Ref<GameObject>(take("Take03",
                                      {crateTo + heading * Vec3(-9, 3, 7), crateTo + heading * Vec3(0, 4, 10),
                                       crateTo + heading * Vec3(9, 3, 7)},
                                      crateTo + Vec3(0, 1.2f, 0), 2.8f, [demo] { demo->DisableTake03(); }, *demo));

  GameObject& boxCanvas = ui::rect("BoxCanvas", canvas, {0.5f, 0.0f}, {0, 60}, {1600, 140});
  ui::label("Gift", boxCanvas, "A GIFT FOR YOUR FIRST RACE!", 64, {0.5f, 0.5f}, {0, 0}, {1600, 120}, rgb(255, 255, 255));
  demo->boxCanvas = Ref<GameObject>(boxCanvas);
  Button& open = ui::button("TapToOpenBtnListener", canvas, "OPEN", {0.5f, 1.0f}, {0, -200}, {460, 170}, rgb(40, 170, 70),
                            nullptr);
  // It spawns both trucks, then blows the crate open around the player's.
  open.onClick.bind(*demo, [demo] {
    demo->StartDemoLevel();
    demo->TapToOpenBtnListener();
  });
  demo->openBtn = Ref<GameObject>(hidden(open.gameObject()));

  // The tutorial over the driving controls: a dimmed screen, a pulsing hint and the gas button.
  GameObject& tutorial = ui::rect("TutorialBlackImg", *raceUi.controlsPanel, {0.5f, 0.5f}, {0, 0}, {0, 0});
  ui::image("Dim", tutorial, {0.5f, 0.5f}, {0, 0}, {0, 0}, rgb(0, 0, 0, 0.55f)).raycastTarget = false;
  GameObject& hint = ui::rect("Hint", tutorial, {1.0f, 1.0f}, {-20, -400}, {560, 120});
  ui::label("HintText", hint, "PRESS GAS TO RACE!", 60, {0.5f, 0.5f}, {0, 0}, {640, 110}, rgb(255, 230, 90));
  blink(hint, 0.5f, 2);
  auto* helper = hint.addComponent<DOTweenHelper>();
  helper->noOfAnimations = 1;
  auto* bindings = hint.addComponent<Timeline>();
  bindings->addSignal(0.05f).signal.bind(*helper, [helper] {
    helper->AssignComponent(0);
    helper->SetLoopDelay(0.4f);
    helper->InitializeValues();
  });
  // Over the race screen's own gas pedal, so the first press on it lets the race go.
  ui::button("GasBtnListener", tutorial, "GAS", {1.0f, 1.0f}, {-60, -90}, {190, 290}, rgb(40, 170, 70),
             [demo] { demo->GasBtnListener(); }, demo);
  demo->tutorialBlackImg = Ref<GameObject>(tutorial);

  // The third take cuts in: a blend from the opening's camera would sweep past the opponent.
  if (auto* brain = findObjectOfType<CameraBrain>(true))
    brain->customBlends.push_back({std::string(CustomBlend::kAnyCamera), "Take03Cam", {BlendStyle::Cut, 0.0f}});
}

}  // namespace

SceneBuilder demoScene() { return buildDemo; }

}  // namespace content::scenes
