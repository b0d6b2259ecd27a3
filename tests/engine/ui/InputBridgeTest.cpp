// The UI fed by the input module, as in the game: mouse presses, typed text and scripted taps.
#include "UiFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/InputField.h"

namespace engine::test {
namespace {

TEST(UIInputBridge, MouseClicksTypedTextAndScriptedTapsReachTheWidgets) {
  Screen::setSize(1920, 1080);
  TestWorld world;
  // The input module reads its devices first, so the UI sees this frame's pointer.
  InputSystem& input = world.engine().addModule(std::make_unique<InputSystem>());
  world.engine().addModule(std::make_unique<UISystem>());
  int clicks = 0;
  InputField* field = nullptr;
  world.load([&] {
    Canvas* c = makeCanvas("Canvas");
    makeButton(c, "PlayBtn", {0, 980}, {200, 100}, &clicks);  // top-left corner of the screen
    Image* box = makeImage(c, "Name", {0, 0}, {400, 100});      // bottom-left
    field = box->gameObject().addComponent<InputField>();
  });
  // A script's tap works before the first frame has run.
  EXPECT_TRUE(input.tap("PlayBtn"));
  clicks = 0;

  input.injectMouseMove({100, 50});
  input.injectMouseButton(0, true);
  world.step();
  input.injectMouseButton(0, false);
  world.step();
  EXPECT_EQ(clicks, 1);

  input.injectMouseMove({100, 1030});
  input.injectMouseButton(0, true);
  input.injectMouseButton(0, false);
  world.step(2);
  ASSERT_TRUE(field->isFocused());
  for (char32_t c : U"Ok\b!") input.injectChar(c);
  input.injectKey(Key::LeftArrow, true);
  world.step();
  input.injectChar(U'K');
  world.step();
  EXPECT_EQ(field->text(), "OK!");

  EXPECT_TRUE(input.tap("PlayBtn"));
  EXPECT_EQ(clicks, 2);
  Screen::setSize(1280, 720);
}

}  // namespace
}  // namespace engine::test
