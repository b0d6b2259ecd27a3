/*
 * Constructing a RaceWorld adds the modules and registers the content, after which load brings up
 * a scene by name and tests advance it through world.
 */
#pragma once
// A headless engine with the game's modules and content, for whole-scene tests.
#include <memory>

#include "content/Content.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Settings.h"
#include "engine/core/TestWorld.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UISystem.h"

struct RaceWorld {
  engine::TestWorld world{0.0166};
  explicit RaceWorld() {
    auto& e = world.engine();
    e.addModule(std::make_unique<engine::InputSystem>());
    e.addModule(std::make_unique<engine::UISystem>());
    e.addModule(std::make_unique<engine::PhysicsWorld>());
    e.addModule(std::make_unique<engine::NavSystem>());
    e.addModule(std::make_unique<engine::AudioSystem>(engine::AudioOutput::Silent));
    content::registerAll();
  }
  // The scene's objects can be looked up as soon as this returns, before any step; tests that pick
  // a level store CurLevel first.
  void load(const char* scene) { world.engine().loadSceneNow(engine::SceneList::find(scene)); }
};
