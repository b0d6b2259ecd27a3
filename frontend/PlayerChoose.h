#pragma once
// The garage's truck screen: browse the garage trucks with their price and stat bars, buy one with
// coins, try one by a rewarded advert, and equip an owned one for the races.
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class Animator;
class Image;
class Rigidbody;
class Text;
class VirtualCamera;
}  // namespace engine

class PlayerChoose : public engine::Behaviour {
 public:
  static engine::Ref<PlayerChoose> instance;

  struct StatsAmount {
    float speed = 0.0f, acceleration = 0.0f, handling = 0.0f, brakes = 0.0f;
  };

  engine::Ref<engine::GameObject> lockData;
  std::vector<engine::Ref<engine::GameObject>> lockiconImage;
  engine::Ref<engine::Text> _priceText;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> lockedText, equipBtn, unlockBtn, tryTruckBtn;
  std::vector<int> playerPricesArr;
  engine::Ref<engine::Image> speed, acceleration, handling, brakes;
  std::vector<StatsAmount> statsAmount;
  std::vector<engine::Ref<engine::GameObject>> PlayerPosArr;
  engine::Ref<engine::VirtualCamera> mainVCam, menuVCam;
  std::vector<engine::Ref<engine::GameObject>> SelToggleImage;
  int playerIndex = 0;
  std::vector<engine::Ref<engine::GameObject>> tryTruckIcon;
  float upForceOnTruckChange = 0.0f;

  void onWake() override;
  void onStart() override;

  void ToggleLeft();
  void ToggleRight();
  void NextTruck(int index);
  void OnUnlock();
  void TryTruckBtnListener();
  void TryTruckReward();
  void ConfirmButton();
  void OnBack();
  void LockStatusCheck();

  // Truck 0 always; another once bought.
  static bool owned(int truck);
  int truckCount() const;

 private:
  void CheckLockStatusIndividually(int index);
  void UpdateInfo();
  void show(int from, int to);
  engine::Routine AddForece();
  engine::Routine FillProgressBar(float delay, float target, float duration, engine::Ref<engine::Image> bar);
  static std::string FormatCoins(float amount);
  engine::Rigidbody* bodyOf(int truck) const;
};
