#pragma once
// The race manager of a level scene: level set-up, spawning, race start and clock, pause and reset,
// the results and rewards, and the scene changes of the race screen.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class VehicleController;
class Text;
}  // namespace engine

class GameManager : public engine::Behaviour {
 public:
  struct EndPointTriggers {
    std::vector<engine::Ref<engine::GameObject>> levelEndPointTriggers;
  };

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

  // Read by tests and the finish.
  bool racing() const { return isRacing; }
  int level() const { return currentLevel; }
  int theme() const { return currentTheme; }
  float raceSeconds() const { return secondsCount; }
  int raceMinutes() const { return minuteCount; }
  float stuntSecondsLeft() const { return secondsCountStunt; }
  void setRacing(bool on) { isRacing = on; }

  // The analytics name of a race: "Th_2_L_04".
  static std::string levelEventName(int theme, int level);

 private:
  void placeThemeScenery();
  void spawnPlayer(engine::Vec3 position, engine::Quat rotation);
  void spawnOpponent(engine::Vec3 position, engine::Quat rotation);
  void setCameraTargets(bool changeBinding);
  void ShowGameCompElements();
  void ShowGameFailElements();
  void addCoins(int amount);
  std::string nextSceneAfterLevel();
  engine::Routine tiltRoutine(float tiltValue);
  engine::Routine loadWithBar(std::string sceneName);
  void showInterstitial();
  void collectDust(const engine::Ref<engine::GameObject>& truck, std::vector<engine::Ref<engine::GameObject>>& list);

  float secondsCount = 0.0f;
  int minuteCount = 0;
  float currentValue = 0.0f;
  float targetValue = 0.0f;
  float progressAnimationMultiplier = 0.25f;
  bool isRacing = false;
  int currentLevel = 0;
  int currentTheme = 0;
  engine::RoutineHandle runningRoutine = 0;
  float secondsCountStunt = 90.0f;
  std::vector<engine::Ref<engine::GameObject>> dustParticlesAI;
  bool loading_ = false;
};
