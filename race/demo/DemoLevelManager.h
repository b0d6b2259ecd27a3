/*
 * Declares the scene references, tuning values and progress flags the demo runs on. The take,
 * button and start calls come from outside the class; the private methods are reached through
 * them, through onFrame, or by a routine or delayed call. checkingForSwipe and moving only report
 * flags that the class changes itself.
 */
#pragma once
// The first-run demo level's opening: a black cover and two takes, a swipe that pushes the crate, the
// tap that blows it open, and the gas button that lets both trucks go into the race.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

class UIManager;
namespace engine {
class AudioSource;
}

class DemoLevelManager : public engine::Behaviour {
 public:
  static engine::Ref<DemoLevelManager> instance;

  // The sides thrown by the tap; empty entries are skipped, and a side may come without a rigid
  // body.
  std::vector<engine::Ref<engine::GameObject>> boxSides;
  float explosionForce = 500.0f;
  float explosionRadius = 5.0f;
  float upwardsModifier = 0.5f;
  // Passed to each side's body as given, not derived from the box's position.
  engine::Vec3 explosionCenter{0.0f};
  engine::Ref<engine::GameObject> boxCanvas;
  engine::Ref<engine::GameObject> gameManagerScript;
  engine::Ref<UIManager> uiManager;
  engine::Ref<engine::GameObject> blackImage;
  engine::Ref<engine::GameObject> take01, take02, take03;
  engine::Ref<engine::GameObject> openBtn;
  engine::Ref<engine::GameObject> confettiRain;
  engine::Ref<engine::GameObject> confettiFirework;
  engine::Ref<engine::Transform> targetObject;
  engine::Vec3 targetPosition{0.0f};
  // Distance per second: at 5, a frame of 0.02 s moves the crate by 0.1.
  float moveSpeed = 5.0f;
  engine::Ref<engine::GameObject> openBoxToEnable;
  engine::Ref<engine::GameObject> openBoxToDisable;
  engine::Ref<engine::GameObject> clothSolver;
  engine::Ref<engine::GameObject> swipeLeftText;
  engine::Ref<engine::GameObject> gamePlayCanvas;
  engine::Ref<engine::GameObject> mobileControlCanvas;
  engine::Ref<engine::GameObject> mainVCam;
  engine::Ref<engine::GameObject> cameraBrainDisable;
  engine::Ref<engine::GameObject> tutorialBlackImg;
  // Plays the cheer as its own clip, while audioSource1 plays the blast as a one-shot.
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::AudioSource> audioSource1;
  engine::AudioClipPtr crowdCheerShort;
  engine::AudioClipPtr crowdCheerLong;
  engine::AudioClipPtr crateBlast;
  engine::Ref<engine::Transform> demoStartPosition;
  engine::Ref<engine::Transform> demoStartPositionAI;
  // Filled by StartDemoLevel; GasBtnListener works on the race manager's trucks instead.
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> opponent;

  DemoLevelManager();
  void onStart() override;
  void onFrame() override;

  void StartDemoLevel();
  void DisableTake01();
  void DisableTake02();
  void DisableTake03();
  void TapToOpenBtnListener();
  void GasBtnListener();

  bool checkingForSwipe() const { return isCheckingForSwipe; }
  bool moving() const { return isMoving; }

 private:
  engine::Routine opening();
  void DetectSwipeOrMouseDrag();
  void swipeTest();
  void MoveToTarget();
  void EnableNextObjects();
  void InstantiatePlayer(const engine::Transform& pose);
  void InstantiateOpponent(const engine::Transform& pose);
  engine::Routine C_EnablePlayerData();

  engine::Vec2 startTouchPosition{0.0f};
  engine::Vec2 endTouchPosition{0.0f};
  bool isMoving = false;
  // Set when the second take is disabled and cleared by EnableNextObjects; a crate already moving
  // goes on without it.
  bool isCheckingForSwipe = false;
  // Guards the whole set of first-move cues, not just the sound.
  bool isSoundPlayed = false;
  bool released_ = false;  // the gas button let the trucks go
};
