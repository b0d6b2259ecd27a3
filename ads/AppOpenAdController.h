#pragma once
// Shows the advertising service's app-open advert each time the application comes back.
#include "engine/core/Behaviour.h"

class AppOpenAdController : public engine::Behaviour {
 public:
  // While set, a return to the foreground shows no app-open advert. Nothing of the game sets it.
  static bool ignoreNow;

  void onPause() override;
  void onResume() override;
};
