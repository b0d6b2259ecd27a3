/*
 * Runs a race from scene start to its results. onStart takes the theme and level from the
 * settings, places the scenery and spawns both trucks, or adopts the demo level's trucks;
 * EndCountdownFun then releases them, starts the engines and sets isRacing. That flag is what lets
 * onPhysicsStep advance the clock, so pausing, running out of stunt time and resuming all switch
 * it. Rewards come back through the callbacks registered in onWake, while results_ and flow_ carry
 * out the payouts and most scene changes.
 */
#include "race/GameManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "ads/AdsManager.h"
#include "ads/RewardPayouts.h"
#include "common/Objects.h"
#include "common/Keys.h"
#include "common/Tags.h"
#include "engine/core/Analytics.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/EngineSound.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleInput.h"
#include "frontend/SoundManager.h"
#include "race/PlayerReferences.h"
#include "race/UIManager.h"
#include "race/ai/NWH_AICarController.h"
#include "race/cameras/CameraTargetFinder.h"
#include "race/demo/DemoLevelManager.h"

using namespace engine;

Ref<GameManager> GameManager::instance;

namespace {
constexpr int kStuntMapIndex = 6;

UIManager* ui() { return UIManager::instance.get(); }


// Clamps a stored or scene index to an array, warning when it had to.
int clampIndex(int index, std::size_t size, const char* what) {
  // An empty array gives -1, which callers test before they index. Otherwise the result is a valid
  // index: with 10 entries, -3 becomes 0 and 12 becomes 9.
  if (size == 0) return -1;
  int last = static_cast<int>(size) - 1;
  if (index < 0 || index > last) {
    int fixed = index < 0 ? 0 : last;
    Log::warning(std::string(what) + " index " + std::to_string(index) + " is out of range; using " +
                 std::to_string(fixed));
    return fixed;
  }
  return index;
}

constexpr const char* kPlayerTrucks = "NWH Player Trucks/Player";

// A stored truck index without a template falls back to the nearest truck below it that has one,
// found among the templates there are, not by counting down from the stored value.
int playerTruckIndex(int stored) {
  const std::string_view prefix = kPlayerTrucks;
  // Truck 0 is the answer when no template qualifies. With templates 0, 1, 2 and 5, a stored 4
  // gives 2.
  int best = 0;
  for (const std::string& path : Resources::pathsStartingWith(prefix)) {
    const std::string_view digits = std::string_view(path).substr(prefix.size());
    int i = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
    // The rest of the path must be a number in its plain form: "7" counts, while "07" and "7b" do
    // not, since the index is later turned back into a path with to_string.
    const bool plain = ec == std::errc() && end == digits.data() + digits.size() && (digits.size() == 1 || digits[0] != '0');
    if (plain && i <= stored && i > best) best = i;
  }
  return best;
}

CameraTargetFinder* finderOf(const Ref<GameObject>& cam) { return cam ? cam->getComponent<CameraTargetFinder>() : nullptr; }
}  // namespace

// callLater finds these methods by name. The strings must stay the same as those passed to it
// elsewhere in this class.
GameManager::GameManager() {
  registerCall("EnableEndTriggersAfter", [this] { EnableEndTriggersAfter(); });
  registerCall("ChangeCamBinding", [this] { ChangeCamBinding(); });
  registerCall("ToggleDustParticlesPlayer", [this] { ToggleDustParticlesPlayer(); });
  registerCall("ToggleDustParticlesAI", [this] { ToggleDustParticlesAI(); });
}

// Theme 0 with level 4 gives "Th_1_L_05", and level 9 gives "Th_1_L_10".
std::string GameManager::levelEventName(int theme, int level) {
  // Counted from 1 in a wider type: a stored index of INT_MAX must not wrap.
  return "Th_" + std::to_string(theme + 1LL) + (level < 9 ? "_L_0" : "_L_") + std::to_string(level + 1LL);
}

void GameManager::onWake() {
  instance = Ref<GameManager>(this);
  // These are the same reward kinds that the ad buttons pass to ShowRewardedAd; the reward itself
  // is paid only when one of these callbacks runs.
  RewardPayouts::add(RewardKind::DoubleReward, *this, [this](const RewardGrant&) { GrantDoubleReward(); });
  RewardPayouts::add(RewardKind::MoreStuntTime, *this, [this](const RewardGrant&) { GrantMoreStuntTime(); });
  RewardPayouts::add(RewardKind::SkipLevel, *this, [this](const RewardGrant&) { SkipLevelReward(); });
  // With all levels off, onStart has to switch on only the one raced. The demo level's scene is
  // left as it is.
  if (!demoLevel)
    for (auto& l : levelsArr) setActive(l, false);
}

void GameManager::onStart() {
  clock_.setMode(SceneManager::activeScene().buildIndex == kStuntMapIndex ? RaceClock::Mode::Stunt : RaceClock::Mode::Race);
  clock_.onReachedZero = [this] { stuntTimeOut(); };
  // PauseGame sets the scale to 0; setting it to 1 here keeps an earlier pause from freezing the
  // new race.
  Time::setTimeScale(1.0f);
  Application::setTargetFrameRate(60);
  SetupGPMusics();
  if (demoLevel) {
    // The demo level spawned its own trucks before it switched the race manager on.
    if (DemoLevelManager* demo = DemoLevelManager::instance.get()) {
      player = demo->player;
      opponent = demo->opponent;
    } else {
      Log::error("The race manager is in demo-level mode, but the scene has no demo manager");
    }
    if (player) playerControl = Ref<VehicleController>(player->getComponent<VehicleController>());
    if (opponent) opponentControl = Ref<VehicleController>(opponent->getComponent<VehicleController>());
    setCameraTargets(false);
    if (auto* f = finderOf(completeCamera); f && opponent) f->SetCameraReferences(&opponent->transform());
    if (auto* f = finderOf(completeCamPlayer); f && player) f->SetCameraReferences(&player->transform());
  } else {
    currentTheme = clampIndex(Settings::getInt(keys::CurTheme, 0), keys::kThemeCount, "Theme");
    currentLevel = isTestingOn ? testLevelNo : Settings::getInt(keys::CurLevel, 0);
    // The level raced is the one shown, so scenery, results and analytics agree with it.
    if (int lv = clampIndex(currentLevel, levelsArr.size(), "Level"); lv >= 0) currentLevel = lv;
    placeThemeScenery();
    if (!levelsArr.empty()) setActive(levelsArr[static_cast<size_t>(currentLevel)], true);
    // Start points have an array of their own that may be shorter than the list of levels, so the
    // level is clamped again for it, and once more for the opponent's array below. An empty array
    // or an unset entry leaves that truck out of the race with an error logged.
    int sp = clampIndex(currentLevel, startPointArr.size(), "Start point");
    if (sp >= 0 && startPointArr[static_cast<size_t>(sp)]) {
      Transform& t = startPointArr[static_cast<size_t>(sp)]->transform();
      spawnPlayer(t.position(), t.rotation());
    } else {
      Log::error("No start point for the player's truck");
    }
    int ap = clampIndex(currentLevel, AIStartPointArr.size(), "AI start point");
    if (ap >= 0 && AIStartPointArr[static_cast<size_t>(ap)]) {
      Transform& t = *AIStartPointArr[static_cast<size_t>(ap)];
      spawnOpponent(t.position(), t.rotation());
    } else {
      Log::error("No start point for the opponent's truck");
    }
    Analytics::logEvent(levelEventName(currentTheme, currentLevel));
    Analytics::logEvent("Truck_" + std::to_string(Settings::getInt(keys::STruck, 0) + 1LL) + "_Sel");
  }
  // The 10 seconds count from here, not from the end of the countdown.
  callLater("EnableEndTriggersAfter", 10.0f);
}

void GameManager::EnableEndTriggersAfter() {
  int i = clampIndex(currentLevel, endPointTriggers.size(), "Finish trigger list");
  if (i < 0) return;
  for (auto& t : endPointTriggers[static_cast<size_t>(i)].levelEndPointTriggers) setActive(t, true);
}

// The scenery is moved along x to where the level lies: for level 3 the first theme's environment
// goes to 3 * 563 = 1689. The product is taken in long long because currentLevel stays unclamped
// when there are no levels in the array, and a large stored value would overflow an int. A scene
// with another name is left untouched.
void GameManager::placeThemeScenery() {
  const std::string scene = SceneManager::activeScene().name;
  auto place = [](const Ref<GameObject>& o, long long x) {
    if (o) o->transform().setPosition({static_cast<float>(x), 0.0f, 0.0f});
  };
  if (scene == "1 to 10 levels") {
    place(theme1Environment, static_cast<long long>(currentLevel) * 563);
  } else if (scene == "11 to 20 levels") {
    // Levels 0 to 4 use the first environment and levels from 5 on the second; only the chosen one
    // is moved and switched on.
    const Ref<GameObject>& e = currentLevel < 5 ? theme2Environment1 : theme2Environment2;
    place(e, static_cast<long long>(currentLevel) * 1000);
    setActive(e, true);
  } else if (scene == "21 to 30 levels") {
    place(theme3Environment, static_cast<long long>(currentLevel) * 400);
  }
}

// Serves both the first spawn and a reset. TryOnce, while it is stored, outranks the equipped
// truck. A template that fails to load returns before the old truck is touched, so that truck
// stays in use.
void GameManager::spawnPlayer(Vec3 position, Quat rotation) {
  const int stored = Settings::hasKey(keys::TryOnce) ? Settings::getInt(keys::TryOnce, 0) : Settings::getInt(keys::STruck, 0);
  const int index = playerTruckIndex(stored);
  if (index != stored)
    Log::warning("Truck index " + std::to_string(stored) + " is out of range; using " + std::to_string(index));
  Template t = Resources::load(kPlayerTrucks + std::to_string(index));
  if (!t) return;
  t.setPosition(position);
  t.setRotation(rotation);
  // A truck that replaces one runs its engine as the old one did, so a reset mid-race can drive.
  const bool engineWasRunning = playerControl && playerControl->isEngineRunning();
  // The identity rotation, which ResetTheTruck passes, marks the call as a replacement. With any
  // other rotation a truck that already exists is not removed.
  if (sameRotation(rotation, kIdentity) && player) {
    // Out of the physics world at once: the new truck appears where the old one stands, and the two
    // would otherwise meet in this frame's steps and throw the new one over.
    player->setActive(false);
    engine::destroy(player);
  }
  GameObject* o = instantiate(t, position, rotation);
  if (!o) return;
  player = Ref<GameObject>(o);
  playerControl = Ref<VehicleController>(o->getComponent<VehicleController>());
  // The player's truck may move at once, so it can settle on the ground, while the opponent's is
  // held still until EndCountdownFun.
  if (playerControl && playerControl->rigidbody()) playerControl->rigidbody()->setKinematic(false);
  if (playerControl && engineWasRunning) playerControl->startEngine();
  setCameraTargets(true);
}

void GameManager::spawnOpponent(Vec3 position, Quat rotation) {
  const int equipped = Settings::getInt(keys::STruck, 0);
  // With AITrucksCount 4 and truck 2 equipped the candidates are 0, 1 and 3, so the opponent does
  // not get the player's equipped truck. A count of 1 with truck 0 equipped leaves none.
  std::vector<int> candidates;
  for (int i = 0; i < AITrucksCount; ++i)
    if (i != equipped) candidates.push_back(i);
  if (candidates.empty()) {
    Log::error("No opponent truck can be picked: AITrucksCount " + std::to_string(AITrucksCount) +
               " leaves no truck other than the equipped one");
    return;
  }
  // The pick relies on range leaving out its upper bound; a result equal to the size would index
  // past the end.
  int index = candidates[static_cast<size_t>(Random::range(0, static_cast<int>(candidates.size())))];
  Template t = Resources::load("NWH Player Trucks AI/Player" + std::to_string(index));
  if (!t) {
    Log::error("Opponent truck template " + std::to_string(index) + " does not exist");
    return;
  }
  t.setPosition(position);
  t.setRotation(rotation);
  GameObject* o = instantiate(t, position, rotation);
  if (!o) return;
  opponent = Ref<GameObject>(o);
  opponentControl = Ref<VehicleController>(o->getComponent<VehicleController>());
  // The opponent stands kinematic with automatic input on; EndCountdownFun reverses both when the
  // race begins.
  if (opponentControl) {
    if (opponentControl->rigidbody()) opponentControl->rigidbody()->setKinematic(true);
    if (opponentControl->input()) opponentControl->input()->setAutoInput(true);
  }
  if (auto* f = finderOf(completeCamera)) f->SetCameraReferences(&o->transform());
  // spawnPlayer does not set this camera's target, so the player has to be spawned before the
  // opponent, as onStart does.
  if (auto* f = finderOf(completeCamPlayer); f && player) f->SetCameraReferences(&player->transform());
}

// With changeBinding the main camera locks to the target as it is assigned, so the mode has to be
// set before the targets below. ChangeCamBinding later moves the camera on to its normal follow
// mode, one second after the countdown or a reset.
void GameManager::setCameraTargets(bool changeBinding) {
  if (changeBinding && mainCamera)
    if (auto* v = mainCamera->getComponent<VirtualCamera>()) v->bindingMode = BindingMode::LockToTargetOnAssign;
  Transform* target = player ? &player->transform() : nullptr;
  for (auto* cam : {&mainCamera, &jumpCamera, &coinPickCamera})
    if (auto* f = finderOf(*cam)) f->SetCameraReferences(target);
  if (jumpCamera && PlayerReferences::instance)
    if (auto* v = jumpCamera->getComponent<VirtualCamera>()) {
      // A dolly is created only when the camera has none, so the settings of an existing one are
      // kept and just its path is replaced.
      if (!v->dolly) v->dolly = TrackedDolly{};
      v->dolly->path = PlayerReferences::instance->jumpDollyTrack;
    }
}

void GameManager::EndCountdownFun() {
  playClip(ClipName::StartBtnSound);
  isRacing = true;
  setActive(mainCamera, true);
  if (auto* u = ui()) {
    setActive(u->gamePlayPanel, true);
    setActive(u->controlsPanel, true);
    setActive(u->startPointAnimPanel, false);
  }
  // Both bodies are released before the engines start below, since a kinematic body would not
  // answer to the engine's forces.
  for (auto* c : {&playerControl, &opponentControl})
    if (*c && (*c)->rigidbody()) (*c)->rigidbody()->setKinematic(false);
  if (opponentControl && opponentControl->input()) opponentControl->input()->setAutoInput(false);
  SetupGPMusics();
  for (VehicleController* v : findObjectsOfType<VehicleController>()) v->startEngine();
  // For one second the camera keeps the binding it got when the truck was assigned, then changes
  // to following with the world's up.
  callLater("ChangeCamBinding", 1.0f);
}

// This runs at scene start and again after the countdown; PlayMusic ignores the second request
// when the clip is already set. A theme outside 0 to 2 leaves the music as it is.
void GameManager::SetupGPMusics() {
  switch (currentTheme) {
    case 0: playClip(ClipName::Theme1BgMusic); break;
    case 1: playClip(ClipName::Theme2BgMusic); break;
    case 2: playClip(ClipName::Theme3BgMusic); break;
    default: break;
  }
}

void GameManager::ChangeCamBinding() {
  if (!mainCamera) return;
  if (auto* v = mainCamera->getComponent<VirtualCamera>()) v->bindingMode = BindingMode::SimpleFollowWithWorldUp;
}

// The clock advances by the fixed step and only while isRacing is set, so clearing that flag is
// enough to hold the time. The race number is refreshed whether or not the race is on.
void GameManager::onPhysicsStep() {
  UIManager* u = ui();
  if (isRacing) {
    if (coinsText) coinsText->text = std::to_string(coinsCounter);
    std::string shown = clock_.step(Time::fixedDeltaTime());
    if (u && u->timerText) u->timerText->text = std::move(shown);
  }
  if (u && u->raceNoText) u->raceNoText->text = std::to_string(Settings::getInt(keys::CurLevel, 0) + 1LL);
}

// Called by the clock when it reaches zero. GrantMoreStuntTime reverses these steps, so a change
// to what is stopped or hidden here needs its counterpart there.
void GameManager::stuntTimeOut() {
  if (auto* v = findObjectOfType<VehicleController>()) v->stopEngine();
  isRacing = false;
  if (UIManager* u = ui()) {
    setActive(u->gamePlayPanel, false);
    setActive(u->controlsPanel, false);
  }
  setActive(StuntTimeOutPanel, true);
}

void GameManager::PauseGame() {
  playClip(ClipName::ClickBtnSound);
  // Two stops work together: clearing isRacing holds the clock and the coin text, and the time
  // scale of 0 halts what runs on scaled time. ResumeGame has to undo both.
  isRacing = false;
  UIManager* u = ui();
  if (u) setActive(u->pausePanel, true);
  Time::setTimeScale(0.0f);
  if (u) {
    setActive(u->gamePlayPanel, false);
    setActive(u->controlsPanel, false);
  }
}

void GameManager::ResumeGame() {
  playClip(ClipName::ClickBtnSound);
  isRacing = true;
  Time::setTimeScale(1.0f);
  if (UIManager* u = ui()) {
    setActive(u->pausePanel, false);
    setActive(u->gamePlayPanel, true);
    setActive(u->controlsPanel, true);
  }
  // Asked for last, when the time scale, the panels and isRacing are already back in their racing
  // state.
  RaceFlow::showInterstitial();
}

// Raising the truck by 1 and giving it the identity rotation sets an overturned one upright with
// room to drop onto its wheels. The heading it had is not kept.
void GameManager::ResetTheTruck() {
  if (!player) return;
  Vec3 p = player->transform().position() + Vec3(0, 1, 0);
  spawnPlayer(p, kIdentity);
  // Tested again because spawnPlayer may have destroyed the old truck and then failed to create
  // the new one.
  if (!player) return;
  if (auto* f = finderOf(mainCamera)) f->SetCameraReferences(&player->transform());
  if (auto* f = finderOf(completeCamPlayer)) f->SetCameraReferences(&player->transform());
  callLater("ChangeCamBinding", 1.0f);
}

void GameManager::CameraTiltOnSteer(float tiltValue) {
  // A target that is not finite would never come within the 0.01 at which tiltRoutine ends, so the
  // routine would run on without end.
  if (!isFinite(tiltValue)) {
    Log::warning("Camera tilt value is not a number; ignored");
    return;
  }
  // Only one tilt may drive the lens at a time, so the earlier one is stopped first. That happens
  // even when the truck is at speed 2 or below and no new tilt starts; the lens then stays at the
  // angle it had reached.
  if (runningRoutine) {
    stopRoutine(runningRoutine);
    runningRoutine = 0;
  }
  if (playerControl && playerControl->signedSpeed() > 2.0f) runningRoutine = startRoutine(tiltRoutine(tiltValue));
}

// The angle starts from the lens's present tilt, so a tilt that replaces another goes on without a
// jump. It moves 5 degrees a second: from 0 to 3 takes 0.6 s, or about 30 frames of 0.02 s. The
// camera is tested after each wait because it may be destroyed between frames, and the last step
// sets the exact target.
Routine GameManager::tiltRoutine(float tiltValue) {
  VirtualCamera* cam = mainCamera ? mainCamera->getComponent<VirtualCamera>() : nullptr;
  if (!cam) co_return;
  Ref<VirtualCamera> ref(cam);
  float angle = cam->lens.dutch;
  for (;;) {
    if (!ref) co_return;
    if (std::abs(angle - tiltValue) <= 0.01f) {
      ref->lens.dutch = tiltValue;
      co_return;
    }
    angle = moveTowards(angle, tiltValue, 5.0f * Time::deltaTime());
    ref->lens.dutch = angle;
    co_await NextFrame();
  }
}

// Looks the particles up by name under each wheel. A wheel or particle object that is missing or
// renamed is passed over without a message, so its dust would stay on.
void GameManager::collectDust(const Ref<GameObject>& truck, std::vector<Ref<GameObject>>& list) {
  if (!list.empty() || !truck) return;
  for (const char* wheel : {"TireFL_WheelController", "TireFR_WheelController", "TireRL_WheelController",
                            "TireRR_WheelController"}) {
    Transform* w = truck->transform().find(wheel);
    Transform* dust = w ? w->find("SurfaceParticles") : nullptr;
    if (dust) list.push_back(Ref<GameObject>(dust->gameObject()));
  }
}

void GameManager::DisableDustParticlesPlayer() { callLater("ToggleDustParticlesPlayer", 1.0f); }
void GameManager::DisableDustParticlesAI() { callLater("ToggleDustParticlesAI", 1.0f); }
// Switches the dust off whatever its state was; it does not switch it back on.
void GameManager::ToggleDustParticlesPlayer() {
  collectDust(player, dustParticlesPlayer);
  for (auto& d : dustParticlesPlayer) setActive(d, false);  // gone trucks' dust is skipped
}
void GameManager::ToggleDustParticlesAI() {
  collectDust(opponent, dustParticlesAI);
  for (auto& d : dustParticlesAI) setActive(d, false);
}

void GameManager::EnableTruckSound() {
  if (!playerControl) return;
  if (auto* s = playerControl->engineSound(); s && !s->enabled()) s->setEnabled(true);
}
void GameManager::EnableResetAnim() { Log::info("Reset Button Anim Here"); }
void GameManager::ChangeCameraViewCall() {
  Log::info("Change Camera View Call");
  playClip(ClipName::ClickBtnSound);
}
void GameManager::addVelocity() { Log::info("Add Velocity To Truck Here."); }
void GameManager::SetTrue(GameObject* object) {
  if (object) object->setActive(true);
}
void GameManager::SetFalse(GameObject* object) {
  if (object) object->setActive(false);
}

// ---- results, rewards and scene changes: rooms of their own ------------------------------------

std::string GameManager::FormatCoins(float value) { return RaceResults::formatCoins(value); }
Routine GameManager::ShowCounterNumbers(float delayTime, float startFrom, float targetVal, float duration,
                                        Ref<Text> scoreText) {
  return RaceResults::counter(delayTime, startFrom, targetVal, duration, std::move(scoreText));
}
Routine GameManager::ShowWinPanel(float delay) { return results_.sequence(RaceResults::Outcome::Win, delay); }
Routine GameManager::ShowFailPanel() { return results_.sequence(RaceResults::Outcome::Loss, 0.0f); }
void GameManager::ShowGameCompElements() { results_.pay(RaceResults::Outcome::Win); }
void GameManager::ShowGameFailElements() { results_.pay(RaceResults::Outcome::Loss); }

// Nothing is paid here: GrantDoubleReward runs through the callback registered in onWake. With no
// ad loaded, the press only makes its click.
void GameManager::DoubleRewardCall() {
  if (AdsManager::instance && AdsManager::instance->IsRewardedAdLoaded())
    AdsManager::instance->ShowRewardedAd(static_cast<int>(RewardKind::DoubleReward));
  playClip(ClipName::ClickBtnSound);
}
void GameManager::GrantDoubleReward() { results_.grantDoubleReward(); }

void GameManager::EnableNextLevel() { flow_.enableNextLevel(); }
void GameManager::startNextLevel() { flow_.next(); }
void GameManager::RestartRace() { flow_.restart(); }
void GameManager::WinRestartRace() { flow_.winRestart(); }
void GameManager::GetBackToHome() { flow_.home(); }
void GameManager::SkipLevelReward() { flow_.skipLevelReward(); }
void GameManager::LoadScene(const std::string& sceneName) { flow_.loadScene(sceneName); }

void GameManager::GetStarCutscene() {
  playClip(ClipName::ClickBtnSound);
  SceneManager::loadSceneAsync(1);
}

void GameManager::RestartCutscene() {
  playClip(ClipName::ClickBtnSound);
  SceneManager::loadSceneAsync(kStuntMapIndex);
}

void GameManager::SkipLevelBtnListener() {
  playClip(ClipName::ClickBtnSound);
  if (AdsManager::instance) AdsManager::instance->ShowRewardedAd(static_cast<int>(RewardKind::SkipLevel));
}

void GameManager::watchAdToGetTime() {
  playClip(ClipName::ClickBtnSound);
  if (AdsManager::instance && AdsManager::instance->IsRewardedAdLoaded())
    AdsManager::instance->ShowRewardedAd(static_cast<int>(RewardKind::MoreStuntTime));
}

void GameManager::GrantMoreStuntTime() {
  playClip(ClipName::StartBtnSound);
  setActive(StuntTimeOutPanel, false);
  if (auto* v = findObjectOfType<VehicleController>()) v->startEngine();
  if (UIManager* u = ui()) {
    setActive(u->gamePlayPanel, true);
    setActive(u->controlsPanel, true);
  }
  isRacing = true;
  // The clock had run down to zero, so it needs a fresh countdown before the next physics step
  // carries on with it.
  clock_.restartCountdown();
}
