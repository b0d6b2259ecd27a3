#pragma once
// Keeps the screen from dimming and sleeping while the game runs, and hands it back to the system
// setting on quit. The first copy is kept across scene loads; later copies remove their own object.
#include "engine/core/Engine.h"

class KeepScreenAwake : public engine::Behaviour {
 public:
  void onWake() override;
  void onStart() override;
  void onQuit() override;

  static bool hasInstance() { return static_cast<bool>(instance); }
  static void resetStatics() { instance.reset(); }

 private:
  static engine::Ref<KeepScreenAwake> instance;
};
