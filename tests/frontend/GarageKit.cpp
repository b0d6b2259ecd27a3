/*
 * Builds the headless world behind the garage tests, adding input, UI, physics and silent audio
 * before setUp() loads the boot scene that needs them.
 */
#include "GarageKit.h"

#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UISystem.h"

namespace garagetest {

GarageKit::GarageKit() {
  auto& e = world.engine();
  e.addModule(std::make_unique<InputSystem>());
  e.addModule(std::make_unique<UISystem>());
  e.addModule(std::make_unique<PhysicsWorld>());
  e.addModule(std::make_unique<AudioSystem>(AudioOutput::Silent));
  setUp();
}

}  // namespace garagetest
