// The race screen's on-screen driving controls: fingers (or the mouse) on the pedals and steering
// press the input axes as the keys do, together, and only where no panel lies over them.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/scenes/RaceScreen.h"
#include "engine/core/Settings.h"
#include "engine/core/TestWorld.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"
#include "race/DrivingControls.h"
#include "race/UIManager.h"

using namespace engine;

namespace {
struct ControlsKit {
  TestWorld world{0.02};
  InputSystem* input = nullptr;
  DrivingControls* drive = nullptr;

  explicit ControlsKit(int controlType = 0) {
    input = &world.engine().addModule(std::make_unique<InputSystem>());
    world.engine().addModule(std::make_unique<UISystem>());
    content::registerAll();
    Settings::setInt("ControlType", controlType);
    world.load([] { content::scenes::buildRaceScreen(false); });
    UIManager::instance->controlsPanel->setActive(true);
    drive = UIManager::instance->controlsPanel->getComponent<DrivingControls>();
    world.step();
  }
  static Vec2 centre(const Ref<UIRect>& r) { return r->screenRect().center(); }
  // A point on the wheel's rim at `degrees` clockwise from its top.
  Vec2 rim(float degrees) const {
    const Rect r = drive->wheel->screenRect();
    const float a = glm::radians(degrees), radius = r.width() * 0.4f;
    return r.center() + Vec2(std::sin(a), -std::cos(a)) * radius;
  }
  // Fingers count from 1 (0 is the mouse's). The axes take what the controls press a frame later.
  void touch(int finger, TouchPhase phase, Vec2 at) {
    input->injectTouch(finger, phase, at);
    world.step(2);
  }
};
}  // namespace

TEST(DrivingControls, PedalsAndSteeringButtonsPressTheAxesTogetherAsKeysWould) {
  ControlsKit kit;
  ASSERT_TRUE(kit.drive);
  EXPECT_TRUE(kit.drive->steeringButtons->activeInHierarchy());
  EXPECT_FALSE(kit.drive->wheel->gameObject().activeInHierarchy());
  kit.touch(2, TouchPhase::Began, ControlsKit::centre(kit.drive->gasPedal));
  kit.touch(3, TouchPhase::Began, ControlsKit::centre(kit.drive->steerLeft));
  kit.world.run(0.5);
  EXPECT_EQ(Input::getAxisRaw("Vertical"), 1.0f);
  EXPECT_EQ(Input::getAxisRaw("Horizontal"), -1.0f);
  EXPECT_NEAR(Input::getAxis("Vertical"), 1.0f, 0.05f);  // smoothed as the keys are
  // A finger moved off a control lets it go; one moved onto another presses that one.
  kit.touch(3, TouchPhase::Moved, ControlsKit::centre(kit.drive->steerRight));
  EXPECT_EQ(Input::getAxisRaw("Horizontal"), 1.0f);
  kit.touch(2, TouchPhase::Moved, ControlsKit::centre(kit.drive->brakePedal));
  EXPECT_EQ(Input::getAxisRaw("Vertical"), -1.0f);
  kit.touch(2, TouchPhase::Ended, ControlsKit::centre(kit.drive->brakePedal));
  kit.touch(3, TouchPhase::Ended, ControlsKit::centre(kit.drive->steerRight));
  kit.world.step();
  EXPECT_EQ(Input::getAxisRaw("Vertical"), 0.0f);
  EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);

  // The mouse stands in for a finger; the keys still drive beside the controls.
  kit.input->injectMouseMove(ControlsKit::centre(kit.drive->gasPedal));
  kit.input->injectMouseButton(0, true);
  kit.input->injectKey(Key::A, true);
  kit.world.step(2);
  EXPECT_EQ(Input::getAxisRaw("Vertical"), 1.0f);
  EXPECT_EQ(Input::getAxisRaw("Horizontal"), -1.0f);
  kit.input->injectMouseButton(0, false);
  kit.input->injectKey(Key::A, false);
  kit.world.step(2);
  EXPECT_EQ(Input::getAxisRaw("Vertical"), 0.0f);
}

TEST(DrivingControls, TheWheelTurnsWithTheFingerThatGrippedIt) {
  ControlsKit kit(1);
  EXPECT_FALSE(kit.drive->steeringButtons->activeInHierarchy());
  ASSERT_TRUE(kit.drive->wheel->gameObject().activeInHierarchy());
  kit.touch(2, TouchPhase::Began, kit.rim(0));
  EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);
  struct Case {
    float degrees;
    float steer;
  } cases[] = {{45, 0.5f}, {90, 1.0f}, {150, 1.0f}, {-45, -0.5f}, {-90, -1.0f}, {3, 0.0f}};
  for (const auto& c : cases) {
    kit.touch(2, TouchPhase::Moved, kit.rim(c.degrees));
    kit.world.step();
    EXPECT_NEAR(Input::getAxisRaw("Horizontal"), c.steer, 0.02f) << c.degrees;
  }
  // Gripped, the wheel follows the finger anywhere; let go, it comes straight.
  kit.touch(2, TouchPhase::Moved, kit.rim(90) + Vec2(300, 0));
  kit.world.step();
  EXPECT_GT(Input::getAxisRaw("Horizontal"), 0.9f);
  kit.touch(2, TouchPhase::Ended, kit.rim(90));
  kit.world.step();
  EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);
  EXPECT_NEAR(kit.drive->wheelKnob->anchoredPosition.x, 0.0f, 0.01f);  // back at the top of the rim
}

TEST(DrivingControls, APanelOverTheControlsOrHidingThemLetsEveryControlGo) {
  ControlsKit kit;
  UIManager& ui = *UIManager::instance;
  kit.touch(2, TouchPhase::Began, ControlsKit::centre(kit.drive->gasPedal));
  kit.world.step();
  ASSERT_EQ(Input::getAxisRaw("Vertical"), 1.0f);
  ui.controlBlocker->setActive(true);  // a ramp jump
  kit.world.step(2);
  EXPECT_EQ(Input::getAxisRaw("Vertical"), 0.0f);
  ui.controlBlocker->setActive(false);
  kit.world.step(2);
  EXPECT_EQ(Input::getAxisRaw("Vertical"), 1.0f);
  ui.controlsPanel->setActive(false);  // the finish, or pause
  kit.world.step(2);
  EXPECT_EQ(Input::getAxisRaw("Vertical"), 0.0f);
}
