/*
 * Scene component that owns the clock, the results and the flow by value and gives the last two a
 * reference to itself, so they read its private race state and start their coroutines on it.
 * Buttons and steering input reach it through the static instance. At the end of a race
 * RaceResults clears isRacing, turns the clock's time into coins and calls EnableNextLevel;
 * RaceFlow then picks the next scene from currentLevel.
 */
#pragma once
// The race manager of a level scene: level set-up, spawning, race start, pause and reset. It is the
// door that scenes, buttons and the other race components call; the clock, the results and the
// scene changes are rooms of their own beside it (RaceClock, RaceResults, RaceFlow).
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "race/RaceClock.h"
#include "race/RaceFlow.h"
#include "race/RaceResults.h"

namespace engine {
class VehicleController;
class Text;
}  // namespace engine

class GameManager : public engine::Behaviour {
 public:
  // One entry of endPointTriggers, which makes that field a list of trigger lists.
  struct EndPointTriggers {
    std::vector<engine::Ref<engine::GameObject>> levelEndPointTriggers;
  };

  // Can be empty, so UIManager's buttons and SteerCameraTilt test it before each call.
  static engine::Ref<GameManager> instance;

  GameManager();

  // Scene-set record.
  bool isTestingOn = false;
  int testLevelNo = 0;
  engine::Ref<engine::VehicleController> playerControl;
  engine::Ref<engine::VehicleController> opponentControl;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> opponent;
  engine::Ref<engine::GameObject> mainCamera;
  engine::Ref<engine::GameObject> completeCamera;
  engine::Ref<engine::GameObject> completeCamPlayer;
  engine::Ref<engine::GameObject> jumpCamera;
  engine::Ref<engine::GameObject> coinPickCamera;
  engine::Ref<engine::GameObject> theme1Environment;
  engine::Ref<engine::GameObject> theme2Environment1;
  engine::Ref<engine::GameObject> theme2Environment2;
  engine::Ref<engine::GameObject> theme3Environment;
  std::vector<engine::Ref<engine::GameObject>> levelsArr;
  std::vector<engine::Ref<engine::GameObject>> startPointArr;
  std::vector<engine::Ref<engine::Transform>> AIStartPointArr;
  std::vector<EndPointTriggers> endPointTriggers;
  engine::Ref<engine::Text> coinsText;
  // RaceResults::pay overwrites this with the coins it draws at random; the value held before does
  // not enter the payout.
  int coinsCounter = 0;
  engine::Ref<engine::GameObject> StuntTimeOutPanel;
  engine::Ref<engine::GameObject> benchmarkEvaluator;
  bool demoLevel = false;
  int AITrucksCount = 6;
  std::vector<engine::Ref<engine::GameObject>> dustParticlesPlayer;

  // Engine moments.
  void onWake() override;
  void onStart() override;
  void onPhysicsStep() override;

  // Race start and hooks.
  void EndCountdownFun();
  void SetupGPMusics();
  void ChangeCamBinding();
  void PauseGame();
  void ResumeGame();
  void ResetTheTruck();
  // SteerCameraTilt calls this only when the steering direction changes, so one call has to last
  // until the next change.
  void CameraTiltOnSteer(float tiltValue);
  void DisableDustParticlesPlayer();
  void DisableDustParticlesAI();
  void ToggleDustParticlesPlayer();
  void ToggleDustParticlesAI();
  void EnableTruckSound();
  void EnableResetAnim();
  void ChangeCameraViewCall();
  void addVelocity();
  void SetTrue(engine::GameObject* object);
  void SetFalse(engine::GameObject* object);
  void EnableEndTriggersAfter();

  // Results and rewards.
  engine::Routine ShowWinPanel(float delay);
  engine::Routine ShowFailPanel();
  engine::Routine ShowCounterNumbers(float delayTime, float startFrom, float targetVal, float duration,
                                     engine::Ref<engine::Text> scoreText);
  static std::string FormatCoins(float value);
  void DoubleRewardCall();
  void GrantDoubleReward();

  // Level progress and scene changes.
  void EnableNextLevel();
  void startNextLevel();
  void RestartRace();
  void WinRestartRace();
  void GetBackToHome();
  void GetStarCutscene();
  void RestartCutscene();
  void SkipLevelBtnListener();
  void SkipLevelReward();
  void watchAdToGetTime();
  void GrantMoreStuntTime();
  void LoadScene(const std::string& sceneName);

  // The analytics name of a race: "Th_2_L_04".
  static std::string levelEventName(int theme, int level);

 private:
  // pay reads clock_, currentTheme and currentLevel, sequence clears isRacing, and RaceFlow reads
  // currentLevel.
  friend class RaceResults;
  friend class RaceFlow;

  void placeThemeScenery();
  void spawnPlayer(engine::Vec3 position, engine::Quat rotation);
  void spawnOpponent(engine::Vec3 position, engine::Quat rotation);
  void setCameraTargets(bool changeBinding);
  void ShowGameCompElements();
  void ShowGameFailElements();
  void stuntTimeOut();
  engine::Routine tiltRoutine(float tiltValue);
  void collectDust(const engine::Ref<engine::GameObject>& truck, std::vector<engine::Ref<engine::GameObject>>& list);

  // Must hold the final time until pay has read it, which happens after the announcement and the
  // results panel; a reset before then would change the time reward.
  RaceClock clock_;
  // The constructors of both helpers only store the reference, so passing an object still under
  // construction is fine. A copied manager's helpers would still refer to the old one.
  RaceResults results_{*this};
  RaceFlow flow_{*this};
  bool isRacing = false;
  // Counts from zero, and RaceFlow treats 9 and above as the last level. Kept apart from the
  // stored level, which a win advances before the next scene is chosen.
  int currentLevel = 0;
  int currentTheme = 0;
  engine::RoutineHandle runningRoutine = 0;
  std::vector<engine::Ref<engine::GameObject>> dustParticlesAI;
};
