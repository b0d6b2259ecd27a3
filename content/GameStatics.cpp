/*
 * Puts the statics of the race, benchmark and advert classes back to their start values, by plain
 * assignment or by a class's own reset call.
 */
#include "content/GameStatics.h"

#include "ads/AdsManager.h"
#include "ads/AppOpenAdController.h"
#include "ads/RewardPayouts.h"
#include "benchmark/FPSCounter.h"
#include "benchmark/KeepScreenAwake.h"
#include "ads/SelfAds.h"
#include "race/ai/NWH_SteeringBoost.h"
#include "race/cameras/ActionCamsTrigger.h"
#include "race/endpoint.h"
#include "race/intro/PerspectiveSwitcher.h"
#include "race/zones/RampJump.h"

namespace content {

void resetGameStatics() {
  endpoint::isLevelComplete = false;
  PerspectiveSwitcher::blendNow = false;
  RampJump::isAirborne = false;
  RampJump::changeToMainCamNow = false;
  ActionCamsTrigger::resetRoutine = 0;
  NWH_SteeringBoost::steeringBoostStart = false;
  NWH_SteeringBoost::isTriggerDone = false;
  // Dropped so that the next run cannot reach a controller from the last one.
  NWH_SteeringBoost::aiController = nullptr;
  RewardPayouts::clear();
  FPSCounter::resetStatics();
  KeepScreenAwake::resetStatics();
  // An empty reference is what makes buildKeptManagers() build this manager anew.
  AdsManager::instance.reset();
  AppOpenAdController::ignoreNow = false;
  SelfAds::instance.reset();
}

}  // namespace content
