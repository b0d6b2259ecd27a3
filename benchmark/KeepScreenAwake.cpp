/*
 * Lets one component manage the screen's sleep timeout: a static reference, claimed on waking,
 * decides which copy stays.
 */
#include "benchmark/KeepScreenAwake.h"

#include "engine/render/Screen.h"

using namespace engine;

Ref<KeepScreenAwake> KeepScreenAwake::instance;

void KeepScreenAwake::onWake() {
  // A later copy returns before it can replace the claimed reference.
  if (instance) {
    engine::destroy(&gameObject());
    return;
  }
  instance = Ref<KeepScreenAwake>(this);
  keepAcrossLoads(&gameObject());
}

void KeepScreenAwake::onStart() { Screen::setSleepTimeout(SleepTimeout::NeverSleep); }

void KeepScreenAwake::onQuit() { Screen::setSleepTimeout(SleepTimeout::SystemSetting); }
